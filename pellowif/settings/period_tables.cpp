/*
 * Builds door controller period-table commands and the two holiday commands. letterOf picks the
 * table letter, taking it from the weekday for type 0. command checks the count against the array,
 * then appends each period after its fit check, or 40 "F" when the count is zero. holidayCommands
 * lays the text's kept characters over 80 "F" and splits the field into two 40-character commands.
 */
#include "pellowif/settings/period_tables.h"

#include <string_view>

#include "pellowif/settings/command_text.h"

namespace pellowif::settings::period_tables {

namespace {

// The tables by type; type 0 takes its letter from the weekday.
struct Table {
  char letter;
  // Tables flagged this way refuse a period whose value, taken modulo 256, is above 15.
  bool smallValues;  // values at most 15
};
// The index equals the type. The letter of entry 0 is never used, because letterOf takes it from
// the weekday.
constexpr Table kTables[] = {
    {'\0', false}, {'K', true}, {'L', true}, {'M', true}, {'N', true}, {'O', true}, {'Q', false}, {'T', false},
};
// Weekdays 1 (Sunday) to 7 (Saturday).
constexpr std::string_view kWeekdayLetters = "JDEFGHI";

constexpr int kLastHour = 24;
constexpr int kLastMinute = 60;
constexpr int kLargestSmallValue = 15;
constexpr std::size_t kEmptyTableWidth = 40;
constexpr std::size_t kHolidayField = 80;

std::optional<char> letterOf(int type, int weekday) {
  if (type < 0 || type >= static_cast<int>(std::size(kTables))) return std::nullopt;
  if (type != 0) return kTables[type].letter;
  if (weekday < 1 || weekday > static_cast<int>(kWeekdayLetters.size())) return std::nullopt;
  return kWeekdayLetters[static_cast<std::size_t>(weekday - 1)];
}

bool fits(const DoorPeriod& p, bool smallValues) {
  const auto inRange = [](int v, int last) { return v >= 0 && v <= last; };
  // The value is taken as unsigned modulo 256, so -1 becomes 255.
  const int value = static_cast<int>(static_cast<unsigned>(p.value) % 256);
  // Hour 24 and minute 60 are accepted as ends of their ranges.
  return inRange(p.startHour, kLastHour) && inRange(p.startMinute, kLastMinute) && inRange(p.endHour, kLastHour) &&
         inRange(p.endMinute, kLastMinute) && (!smallValues || value <= kLargestSmallValue);
}

}  // namespace

std::optional<std::string> command(int type, int weekday, const DoorPeriod* periods, int high, int count) {
  const auto letter = letterOf(type, weekday);
  // `count` may be at most high + 1. A positive count needs a non-null array.
  if (!letter || count < 0 || count > high + 1 || (count > 0 && periods == nullptr)) return std::nullopt;
  CommandText text(std::string("CI") + *letter);
  if (count == 0) return text.text(std::string(kEmptyTableWidth, 'F')).done();
  for (const DoorPeriod& p : std::span(periods, static_cast<std::size_t>(count))) {
    // Each period passes its fit check to unless before its fields are appended.
    text.unless(!fits(p, kTables[type].smallValues))
        .decimal(p.startHour, 2)
        .decimal(p.startMinute, 2)
        .decimal(p.endHour, 2)
        .decimal(p.endMinute, 2)
        .hex(static_cast<unsigned>(p.value) % 256, 2);
  }
  return text.done();
}

std::pair<std::string, std::string> holidayCommands(std::string_view text) {
  std::string field(kHolidayField, 'F');
  std::size_t at = 0;
  for (char c : text) {
    // Characters past the 80th kept one are dropped.
    if (at == field.size()) break;
    // Separators are skipped without using a place. For example, "12,34" gives "1234" followed by
    // 76 "F".
    if (c == ',' || c == ';' || c == '|') continue;
    field[at++] = c;
  }
  return {"CIP0" + field.substr(0, kHolidayField / 2), "CIP1" + field.substr(kHolidayField / 2)};
}

}  // namespace pellowif::settings::period_tables
