/*
 * Turns the raw bytes that list reading fetches into page numbers and entries. firstPages and
 * nextPage read little-endian byte pairs and fold any out-of-range number to 0, which stops a
 * chain. takeEntries turns a page's used slots into CardListEntry records.
 */
#include "pellowif/card_lists/list_pages.h"

#include <algorithm>
#include <cstring>

#include "pellowif/out_text.h"

namespace pellowif::card_lists {

namespace {

constexpr std::uint8_t kFreeEntry = 0xFF;
constexpr std::size_t kDataAt = 8;
constexpr std::size_t kDataBytes = 6;
constexpr std::size_t kLinkAt = 254;

int pageNumber(std::uint8_t low, std::uint8_t high) {
  // Low byte first: bytes 0x10, 0x02 give 0x0210 = 528, while 0x00, 0x10 give 4096, which is above
  // kLastPage and so becomes 0.
  const int number = low | high << 8;
  return number > kLastPage ? 0 : number;
}

}  // namespace

std::array<int, kBuckets> firstPages(IndexBytes index) {
  std::array<int, kBuckets> pages{};
  // Bucket b keeps its first page number in index bytes 2b and 2b+1.
  for (int b = 0; b < kBuckets; ++b) pages[b] = pageNumber(index[2 * b], index[2 * b + 1]);
  return pages;
}

int nextPage(PageBytes page) { return pageNumber(page[kLinkAt], page[kLinkAt + 1]); }

void takeEntries(PageBytes page, const card_field::Clock& clock, bool withData, std::size_t capacity,
                 std::vector<CardListEntry>& out) {
  // The capacity check is per entry, so a page can be cut off part way through.
  for (std::size_t e = 0; e < kEntriesPerPage && out.size() < capacity; ++e) {
    const auto entry = page.subspan(e * kEntryBytes, kEntryBytes);
    // Byte 7 set to 0xFF marks a free slot, which holds no card.
    if (entry[7] == kFreeEntry) continue;
    card_field::Field field{};
    std::copy_n(entry.begin(), field.size(), field.begin());
    const card_field::Card card = card_field::decode(field, clock);
    CardListEntry listed{};
    // Card text longer than the entry's card buffer is cut to fit.
    std::memcpy(listed.card, card.text.data(), std::min(card.text.size(), sizeof listed.card));
    copyField(listed.site, card.site);
    if (withData) std::copy_n(entry.begin() + kDataAt, kDataBytes, listed.data);
    out.push_back(listed);
  }
}

}  // namespace pellowif::card_lists
