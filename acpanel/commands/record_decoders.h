// Transaction and event records as the panel sends them, turned into result
// texts. Pure functions of the reply's status and data bytes; nothing means
// the record is wrong ("W").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acpanel::records {

inline constexpr std::uint8_t kTransaction = 0xD9;
inline constexpr std::uint8_t kEvent = 0xF2;
inline constexpr std::size_t kTransactionLength = 9;
inline constexpr std::size_t kEventLength = 6;
inline constexpr std::size_t kSingleRecordLength = 8;

// The packed date and time of four bytes.
struct PackedMoment {
  unsigned year = 0;     // within the century, 0-63
  unsigned month = 0;
  unsigned day = 0;
  unsigned seconds = 0;  // time of day
};
PackedMoment unpack(std::span<const std::uint8_t, 4> bytes);

// Transaction record (9 data bytes): "D9", site, card, date, time, letters,
// "0", code digit, flag digit.
std::optional<std::string> transaction(std::span<const std::uint8_t> data);

// Event record (6 data bytes): "F2", date, time, mnemonic, flag digit.
std::optional<std::string> event(std::span<const std::uint8_t> data);

// A transaction or an event record by its status.
std::optional<std::string> record(std::uint8_t status, std::span<const std::uint8_t> data);

// The event mnemonic of a code; nothing for an unknown code with bits 6-7 clear.
std::optional<std::string> eventMnemonic(std::uint8_t code);

// The older transaction record (9 data bytes, no year in it), dated with the
// panel's clock: its year and month as BCD bytes. A record month later than
// the panel's month belongs to the year before.
std::optional<std::string> olderTransaction(std::span<const std::uint8_t> data, std::uint8_t panelYear,
                                            std::uint8_t panelMonth);

// A single record (8 data bytes): "D9", site, card, the date and time bytes
// as hex, then the record's mark.
enum class SingleRecordMark {
  Direction,  // 0x30 + bits 0-3 of the code byte, a space for "0"
  Removed,    // "A" when bit 7 of the code byte is set
};
std::optional<std::string> singleRecord(std::span<const std::uint8_t> data, SingleRecordMark mark);

}  // namespace acpanel::records
