/*
 * Supplies a terminal's punches in three ways: a repeatable generator, a parser for record files,
 * and a punch taken on the terminal's own clock. The parser turns each non-comment line into a
 * RecordFileEntry and stops at the first bad line with a RecordFileError. store_punches and
 * punch_now add records inside terminal.update, so each batch is added in a single update call.
 */
#include "sim/card/punches.h"

#include <charconv>
#include <cstdio>
#include <chrono>
#include <sstream>
#include <string>

namespace velsim {

namespace {

constexpr std::uint32_t kFirstGeneratedCard = 10000;
constexpr std::uint32_t kGeneratedCards = 50000;
constexpr auto kGeneratedSpacing = std::chrono::seconds(61);
const DateTime kFirstGeneratedPunch{2015, 3, 2, 7, 0, 0, 1};

template <typename Number>
std::optional<Number> number(std::string_view text, int base = 10) {
  Number value{};
  const auto end = text.data() + text.size();
  // Empty text, trailing characters or a value too large for Number all give nullopt; "256" as a
  // byte or "12x" fail.
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// "2007-04-18" and "08:05" or "08:05:30".
std::optional<DateTime> date_time(const std::string& date, const std::string& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  // A fourth match means characters follow the date, such as "2007-04-18x", and the date is
  // rejected.
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3) return std::nullopt;
  const int fields = std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &tail);
  // When the seconds are left out they stay 0; the weekday is left 0 and is not checked against
  // the date.
  if (fields != 2 && fields != 3) return std::nullopt;
  const DateTime t{year, month, day, hour, minute, second, 0};
  if (!is_valid(t)) return std::nullopt;
  return t;
}

std::optional<std::uint8_t> flag_byte(std::string_view text) {
  // "0x1F" reads as 31; a bare "0x" leaves empty text and fails.
  if (text.starts_with("0x") || text.starts_with("0X")) return number<std::uint8_t>(text.substr(2), 16);
  return number<std::uint8_t>(text);
}

RecordFileEntry entry(const std::string& line, std::size_t line_number) {
  const auto fail = [&](const std::string& what) -> RecordFileError {
    return RecordFileError("record file line " + std::to_string(line_number) + ": " + what + ": " + line);
  };
  std::istringstream fields(line);
  std::string card, date, time, machine, flag, extra;
  // Fields that are absent stay empty; anything in a sixth field rejects the line.
  fields >> card >> date >> time >> machine >> flag >> extra;
  if (!extra.empty()) throw fail("too many fields");
  RecordFileEntry e;
  const auto card_number = number<std::uint32_t>(card);
  if (!card_number) throw fail("card number expected");
  e.punch.card = *card_number;
  const auto when = date_time(date, time);
  if (!when) throw fail("date YYYY-MM-DD and time HH:MM[:SS] expected");
  e.punch.time = *when;
  // The machine number is resolved only when the entry is stored, from the storing terminal.
  e.own_machine = machine.empty() || machine == "-";
  if (!e.own_machine) {
    const auto machine_number = number<std::uint8_t>(machine);
    if (!machine_number) throw fail("machine number 0-255 or - expected");
    e.punch.machine = *machine_number;
  }
  if (!flag.empty()) {
    const auto flag_value = flag_byte(flag);
    if (!flag_value) throw fail("flag byte 0-255 expected");
    e.punch.flag = *flag_value;
  }
  return e;
}

}  // namespace

std::vector<PunchRecord> generate_punches(std::size_t count, std::uint8_t machine) {
  std::vector<PunchRecord> punches;
  punches.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Cards fall in 10000..59999; example: i = 0, machine 1 gives 104729 % 50000 = 4729, card
    // 14729, and i = 1 gives 112648 % 50000 = 12648, card 22648.
    const auto card = kFirstGeneratedCard + static_cast<std::uint32_t>((i * 7919 + machine * 104729u) % kGeneratedCards);
    // Punch i lies 61 * i seconds after the first; i = 2 gives 07:02:02.
    const auto when = advanced(kFirstGeneratedPunch, kGeneratedSpacing * static_cast<long>(i));
    punches.push_back({card, when, machine, 0});
  }
  return punches;
}

std::vector<RecordFileEntry> read_record_file(std::istream& in) {
  std::vector<RecordFileEntry> entries;
  std::string line;
  for (std::size_t line_number = 1; std::getline(in, line); ++line_number) {
    // Drops the carriage return of CRLF lines so the last field parses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // Skipped lines still count, so error messages name the line as it is in the file.
    if (first == std::string::npos || line[first] == '#') continue;
    entries.push_back(entry(line, line_number));
  }
  return entries;
}

void store_punches(CardTerminal& terminal, const std::vector<RecordFileEntry>& entries) {
  terminal.update([&](TerminalState& s) {
    // Each entry is copied, so filling in the own machine number leaves the caller's entries
    // unchanged.
    for (auto e : entries) {
      if (e.own_machine) e.punch.machine = s.machine_number;
      s.records.add(e.punch);
    }
  });
}

void store_punches(CardTerminal& terminal, const std::vector<PunchRecord>& punches) {
  terminal.update([&](TerminalState& s) {
    for (const auto& p : punches) s.records.add(p);
  });
}

void punch_now(CardTerminal& terminal, std::uint32_t card, std::uint8_t flag) {
  // The time and machine number are read inside the update, from the terminal's state at that
  // moment.
  terminal.update([&](TerminalState& s) { s.records.add({card, s.clock.now(), s.machine_number, flag}); });
}

}  // namespace velsim
