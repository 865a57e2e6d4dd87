// The stored layout of a card list as the memory reads bring it back: a
// 512-byte EEPROM index of 256 buckets, each the number of the first flash
// page of its chain; pages of 16 entries of 16 bytes whose last two bytes
// name the next page of the chain. Page numbers are little-endian; 0 and
// anything above 4095 mean no page.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pellowif/card_field.h"
#include "pellowif/pellowif.h"

namespace pellowif::card_lists {

inline constexpr int kBuckets = 256;
inline constexpr std::size_t kIndexBytes = 512;
inline constexpr std::size_t kPageBytes = 256;
inline constexpr std::size_t kEntryBytes = 16;
inline constexpr std::size_t kEntriesPerPage = 16;
inline constexpr int kLastPage = 4095;

using IndexBytes = std::span<const std::uint8_t, kIndexBytes>;
using PageBytes = std::span<const std::uint8_t, kPageBytes>;

// The first page of each bucket; 0 for an empty bucket.
std::array<int, kBuckets> firstPages(IndexBytes index);
// The page after this one in its chain; 0 at the end.
int nextPage(PageBytes page);

// Appends the used entries of a page to `out` until it holds `capacity`:
// free entries (b7 = 0xFF) are skipped, the card field is decoded by the
// record rules of `clock`, the six list-data bytes are copied when
// `withData`.
void takeEntries(PageBytes page, const card_field::Clock& clock, bool withData, std::size_t capacity,
                 std::vector<CardListEntry>& out);

}  // namespace pellowif::card_lists
