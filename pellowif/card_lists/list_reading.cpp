/*
 * Reads a whole card list back from the clock. The version order is refreshed first so card fields
 * decode by the right model. The list's 512-byte EEPROM index is then fetched 16 bytes at a time,
 * and each bucket's chain of flash pages is walked in bucket order, decoding entries until
 * capacity is reached. Any failed read abandons the whole result.
 */
#include "pellowif/card_lists/list_reading.h"

#include <cmath>
#include <set>

#include "pellowif/card_lists/list_pages.h"
#include "pellowif/clock_model.h"
#include "pellowif/maintenance.h"

namespace pellowif::card_lists {

namespace {

constexpr std::size_t kReadBytes = 16;

std::optional<std::array<std::uint8_t, kIndexBytes>> readIndex(PortSlot& slot, int base) {
  std::array<std::uint8_t, kIndexBytes> index{};
  // 512 / 16 gives 32 reads, each copied into the index at its own offset.
  for (std::size_t at = 0; at < kIndexBytes; at += kReadBytes) {
    const auto bytes = maintenance::read(slot, maintenance::kEeprom, base + static_cast<long long>(at));
    if (!bytes) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), index.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return index;
}

// Progress follows the bucket, not the page count: bucket 0 gives 0, bucket 127 gives lround(49.8)
// = 50, and bucket 255 gives 100.
int percentOf(int bucket) { return static_cast<int>(std::lround(bucket * 100.0 / (kBuckets - 1))); }

}  // namespace

std::optional<std::vector<CardListEntry>> readList(PortSlot& slot, ListKind kind, std::size_t capacity,
                                                   const PageProgress& progress) {
  const ListCommands& list = commandsOf(kind);
  clock_model::versionOrder(slot, true);  // the model decides how card fields read
  const card_field::Clock clock{slot.readerType, slot.model, slot.version};
  const auto index = readIndex(slot, list.indexBase);
  if (!index) return std::nullopt;

  std::vector<CardListEntry> entries;
  std::set<int> visited;  // a chain that comes back to a page ends there
  std::array<std::uint8_t, kPageBytes> page{};
  const auto first = firstPages(*index);
  for (int bucket = 0; bucket < kBuckets && entries.size() < capacity; ++bucket) {
    // The insert test ends a chain at a repeated page, and it also reads only once a page that two
    // buckets point to.
    for (int number = first[bucket]; number != 0 && entries.size() < capacity && visited.insert(number).second;) {
      if (!maintenance::readFlashPage(slot, number, page)) return std::nullopt;
      // The page number comes from the chain, so reported page numbers are not in increasing
      // order.
      if (progress) progress(number, percentOf(bucket));
      takeEntries(page, clock, list.reportsData, capacity, entries);
      number = nextPage(page);
    }
  }
  return entries;
}

}  // namespace pellowif::card_lists
