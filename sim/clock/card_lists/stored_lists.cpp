/*
 * Lays the card lists out in the clock's simulated EEPROM and flash, keeping each list's entries
 * map in step. add_card finds a card through the map, or else takes a free entry in its bucket's
 * page chain, which take_page grows. remove_card frees one entry, and clear_list hands all of a
 * list's pages back for reuse.
 */
#include "sim/clock/card_lists/stored_lists.h"

#include "sim/clock/addressing.h"

namespace velsim::clocks::card_lists {

namespace {

constexpr std::uint32_t kEntryBytes = 16;
constexpr std::uint32_t kEntriesPerPage = 16;
// The link sits in bytes 14 and 15 of a page's sixteenth entry, past that entry's b0..b13.
constexpr std::uint32_t kLinkOffset = 254;
constexpr std::uint32_t kIndexBytes = 512;
constexpr std::uint32_t kDataOffset = 8;
constexpr std::uint8_t kFree = 0xFF;
// List pages lie above the record keeping (the pointer page 0E, the record
// pages 30..9F) and below the reset page FFF.
constexpr std::uint16_t kLastListPage = 0x0FFE;

void write_flash(ClockState& state, std::uint32_t address, std::uint8_t value) {
  memory::write_byte(state.memory, MemoryKind::Flash, address, value);
}

void write_number(ClockState& state, MemoryKind kind, std::uint32_t address, std::uint16_t number) {
  memory::write_byte(state.memory, kind, address, static_cast<std::uint8_t>(number & 0xFF));
  memory::write_byte(state.memory, kind, address + 1, static_cast<std::uint8_t>(number >> 8));
}

std::optional<std::uint16_t> take_page(CardListState& lists) {
  // Freed pages are reused first, last freed first. After them, new pages count up from next_page
  // to 0x0FFE, 3839 in all, and then no page is left.
  if (!lists.free_pages.empty()) {
    const auto page = lists.free_pages.back();
    lists.free_pages.pop_back();
    return page;
  }
  if (lists.next_page > kLastListPage) return std::nullopt;
  return lists.next_page++;
}

// A free entry in the bucket's chain, a new page appended when none is.
std::optional<std::uint32_t> free_entry(ClockState& state, CardList list, unsigned bucket) {
  auto& chain = state.card_lists.list(list).chains[bucket];
  for (const auto page : chain) {
    for (std::uint32_t e = 0; e < kEntriesPerPage; ++e) {
      const std::uint32_t at = page * memory::kPageBytes + e * kEntryBytes;
      // A freed entry anywhere in the chain is reused before a page is appended.
      if (memory::byte_at(state.memory, state.records, MemoryKind::Flash, at + 7) == kFree) return at;
    }
  }
  const auto page = take_page(state.card_lists);
  if (!page) return std::nullopt;
  memory::erase_page(state.memory, *page);
  // A new page's link is 0, which ends the chain. The bucket's first page goes into its EEPROM
  // index word at index_base + 2 × bucket (allowed bucket 7: bytes 1038 and 1039); a later page
  // goes into the link of the chain's last page.
  write_number(state, MemoryKind::Flash, *page * memory::kPageBytes + kLinkOffset, 0);
  if (chain.empty()) {
    write_number(state, MemoryKind::Eeprom, index_base(list) + 2 * bucket, *page);
  } else {
    write_number(state, MemoryKind::Flash, chain.back() * memory::kPageBytes + kLinkOffset, *page);
  }
  chain.push_back(*page);
  return *page * memory::kPageBytes;
}

void write_data(ClockState& state, std::uint32_t at, const ListData& data) {
  for (std::uint32_t i = 0; i < data.size(); ++i) write_flash(state, at + kDataOffset + i, data[i]);
}

}  // namespace

// Each index holds 256 two-byte words, one per bucket, so the three indexes fill 512..2047 back to
// back.
std::uint32_t index_base(CardList list) {
  switch (list) {
    case CardList::DoorPass:
      return 512;
    case CardList::Allowed:
      return 1024;
    case CardList::Black:
      return 1536;
  }
  return 0;
}

// The first hex pair is b7: "EFFFFF0000012345" gives b7 = EF and b0 = 45.
std::optional<CardField> field_of(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  CardField field{};
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto b = hex_value(text.substr(2 * i, 2));
    if (!b) return std::nullopt;
    field[field.size() - 1 - i] = static_cast<std::uint8_t>(*b);
  }
  return field;
}

// Field 12 34 56 (b2 b1 b0) sums to 0x9C, bucket 156.
unsigned bucket_of(const CardField& field) { return (field[0] + field[1] + field[2]) & 0xFFu; }

ListData list_data(std::string_view carried) {
  ListData data{};
  bool pairs = carried.size() % 2 == 0;
  // The whole text must be hex pairs, even past the six bytes kept. "08001730" gives 08 00 17 30
  // 00 00, while "x1x2" keeps the characters' own codes.
  for (std::size_t i = 0; pairs && i < carried.size(); i += 2) pairs = hex_value(carried.substr(i, 2)).has_value();
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (pairs && 2 * i < carried.size()) {
      data[i] = static_cast<std::uint8_t>(*hex_value(carried.substr(2 * i, 2)));
    } else if (!pairs && i < carried.size()) {
      data[i] = static_cast<std::uint8_t>(carried[i]);
    }
  }
  return data;
}

bool add_card(ClockState& state, CardList list, const CardField& field, const ListData& data) {
  auto& stored = state.card_lists.list(list);
  const std::string key = field_text(field);
  if (const auto found = stored.entries.find(key); found != stored.entries.end()) {
    // A card already on the list keeps its entry; only b8..b13 are rewritten.
    write_data(state, found->second, data);
    return true;
  }
  const auto at = free_entry(state, list, bucket_of(field));
  if (!at) return false;
  for (std::uint32_t i = 0; i < field.size(); ++i) write_flash(state, *at + i, field[i]);
  write_data(state, *at, data);
  stored.entries.emplace(key, *at);
  return true;
}

bool remove_card(ClockState& state, CardList list, const CardField& field) {
  auto& entries = state.card_lists.list(list).entries;
  const auto found = entries.find(field_text(field));
  if (found == entries.end()) return false;
  // Only b7 changes; the other bytes stay until free_entry hands the entry to another card.
  write_flash(state, found->second + 7, kFree);
  entries.erase(found);
  return true;
}

void clear_list(ClockState& state, CardList list) {
  auto& stored = state.card_lists.list(list);
  for (auto& chain : stored.chains) {
    for (const auto page : chain) {
      memory::erase_page(state.memory, page);
      state.card_lists.free_pages.push_back(page);
    }
    chain.clear();
  }
  stored.entries.clear();
  for (std::uint32_t i = 0; i < kIndexBytes; ++i) {
    // Afterwards every index word reads 0xFFFF, as for a bucket never used.
    memory::write_byte(state.memory, MemoryKind::Eeprom, index_base(list) + i, kFree);
  }
}

std::optional<ListData> find_card(const ClockState& state, CardList list, const CardField& field) {
  const auto& entries = state.card_lists.list(list).entries;
  const auto found = entries.find(field_text(field));
  if (found == entries.end()) return std::nullopt;
  ListData data{};
  for (std::uint32_t i = 0; i < data.size(); ++i) {
    // The data are read back from the flash entry the map points to.
    data[i] = memory::byte_at(state.memory, state.records, MemoryKind::Flash, found->second + kDataOffset + i);
  }
  return data;
}

}  // namespace velsim::clocks::card_lists
