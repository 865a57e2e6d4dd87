// A clock's three memories as its maintenance commands reach them: RAM (one
// byte of address), EEPROM (two) and flash (three, in pages of 256 bytes).
// Only written bytes are kept; the others read as the part's blank value.
//
// Two places in flash are not plain bytes but the clock's record keeping:
// the read pointer word at 000E00 and the first word of each record page
// (pages 30..9F). A word is two bytes followed by their complements. The
// pointer word holds the read mark: p1 is the page of the record it points
// at and p0 the record within that page; a page that holds records starts
// with 00 and its own number, an empty one with 01 00. Writing the pointer
// word moves the read mark.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace velsim::clocks {

struct ClockRecords;

enum class MemoryKind { Ram, Eeprom, Flash };

struct ClockMemory {
  std::map<std::uint32_t, std::uint8_t> ram;
  std::map<std::uint32_t, std::uint8_t> eeprom;
  std::map<std::uint32_t, std::uint8_t> flash;
  // A reset page was committed: the clock forgets its records when it restarts.
  bool reset_pending = false;
};

namespace memory {

inline constexpr std::uint32_t kPointerAddress = 0x000E00;
inline constexpr unsigned kFirstRecordPage = 0x30;
inline constexpr unsigned kLastRecordPage = 0x9F;
inline constexpr unsigned kRecordsPerPage = 256;
inline constexpr std::uint32_t kPageBytes = 256;
// EEPROM bytes that mark the record store as kept; a restart with both at 0
// clears the records and writes the marks again.
inline constexpr std::uint32_t kKeepMarkAddress = 62;
inline constexpr std::array<std::uint8_t, 2> kKeepMark{0x5A, 0xA5};
// EEPROM window whose 256 bytes a page commit copies into flash.
inline constexpr std::uint32_t kPageBufferAddress = 0x0F00;

// The byte at `address` (wrapped to the memory's size).
std::uint8_t byte_at(const ClockMemory& memory, const ClockRecords& records, MemoryKind kind, std::uint32_t address);
void write_byte(ClockMemory& memory, MemoryKind kind, std::uint32_t address, std::uint8_t value);

// Copies the EEPROM page buffer into flash page `page`.
void commit_page(ClockMemory& memory, std::uint32_t page);
// Blanks flash page `page`.
void erase_page(ClockMemory& memory, std::uint32_t page);
// Writes the word (p0, p1, ~p0, ~p1) at flash `address`; at the pointer
// address it moves the read mark instead (false when the word points
// outside the record pages).
bool write_word(ClockMemory& memory, ClockRecords& records, std::uint32_t address, std::uint8_t p0, std::uint8_t p1);

// Whether a restart now clears the records.
bool restart_clears_records(const ClockMemory& memory);
// After a restart: the keep marks written again, no reset pending.
void mark_records_kept(ClockMemory& memory);

}  // namespace memory

}  // namespace velsim::clocks
