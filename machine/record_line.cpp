/*
 * Reads one line of a collected record file into an attendance record. fillFromRecordLine strips
 * line terminators and reads the number field and its marker. It then picks the minutes or seconds
 * layout and reads the time, date, machine number and in/out digit through columns, readTime and
 * toInt. Each failed conversion throws through conversionFailed.
 */
#include "machine/record_line.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "automation/automation_error.h"

namespace velmora::machine {
namespace {

using automation::AutomationDate;
using automation::DateTimeParts;

[[noreturn]] void conversionFailed(const std::string& message) {
  throw automation::AutomationError("Machine.KQRecord", message);
}

// Characters `from` to `to` (counting from 1) as far as the line has them.
std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
  // A line shorter than `from` gives an empty view; otherwise substr clips `to` at the line's end,
  // so columns(line, 24, 43) of a 26-character line is just characters 24 to 26.
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// A decimal number: leading blanks, then digits only, within int32.
std::int32_t toInt(std::string_view text) {
  // find_first_not_of gives npos for an all-blank text, and min turns that into an empty view,
  // which is then refused. So "  42" gives 42, while "", "-1" and "4 2" all fail.
  std::string_view digits = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  std::int64_t value = 0;
  bool valid = !digits.empty();
  for (char c : digits) {
    // The check before each multiply stops once value passes INT32_MAX, so a long digit string
    // cannot overflow the int64 accumulator. The check after the loop catches a value pushed over
    // by the last digit, as with 9999999999.
    if (c < '0' || c > '9' || value > INT32_MAX) {
      valid = false;
      break;
    }
    value = value * 10 + (c - '0');
  }
  if (!valid || value > INT32_MAX) conversionFailed("'" + std::string(text) + "' is not a valid integer value");
  return static_cast<std::int32_t>(value);
}

// "hh:nn" or "hh:nn:ss".
void readTime(std::string_view text, DateTimeParts& parts) {
  // Only lengths 5 and 8 pass, and the length test comes first so text[2] and text[5] are in
  // range. Values such as hour 24 are not checked here; they are left to fromParts.
  const bool withSeconds = text.size() == 8;
  const bool shaped = (text.size() == 5 || withSeconds) && text[2] == ':' && (!withSeconds || text[5] == ':');
  if (!shaped) conversionFailed("'" + std::string(text) + "' is not a valid time");
  parts.hour = toInt(text.substr(0, 2));
  parts.minute = toInt(text.substr(3, 2));
  parts.second = withSeconds ? toInt(text.substr(6, 2)) : 0;
}

struct Layout {
  std::size_t timeEnd;  // the time is 11 to timeEnd
  std::size_t dateAt;   // yyyymmdd from here
  std::size_t machineAt;
};

// With seconds, every field after the time moves three places to the right.
constexpr Layout kMinutes{15, 16, 24};
constexpr Layout kSeconds{18, 19, 27};

std::uint8_t numberType(std::string& no) {
  const auto removeAll = [&no](std::string_view chars) {
    std::erase_if(no, [chars](char c) { return chars.find(c) != std::string_view::npos; });
  };
  if (no.find('I') != std::string::npos) {
    removeAll("Ii");
    return 3;
  }
  if (no.find('$') != std::string::npos) {
    removeAll("$");
    return 1;
  }
  if (no.find('@') != std::string::npos) {
    removeAll("@");
    return 2;
  }
  return 0;
}

}  // namespace

void fillFromRecordLine(IKQRecord& record, std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  std::string no(columns(line, 1, 10));
  const std::uint8_t noType = numberType(no);

  // Position 16 is a colon only in the seconds form; in the minutes form it holds the first year
  // digit.
  const Layout& at = line.size() >= 16 && line[15] == ':' ? kSeconds : kMinutes;
  DateTimeParts parts;
  readTime(columns(line, 11, at.timeEnd), parts);
  parts.year = toInt(columns(line, at.dateAt, at.dateAt + 3));
  parts.month = toInt(columns(line, at.dateAt + 4, at.dateAt + 5));
  parts.day = toInt(columns(line, at.dateAt + 6, at.dateAt + 7));
  const auto when = AutomationDate::fromParts(parts);
  if (!when) {
    conversionFailed("'" + std::string(columns(line, at.dateAt, at.dateAt + 7)) + " " +
                     std::string(columns(line, 11, at.timeEnd)) + "' is not a valid date and time");
  }

  // This takes up to 20 characters. Exactly 11 means a ten-digit machine number plus the in/out
  // digit. Any other length is read as two digits plus one, with anything after them ignored, so
  // "023xyz" gives machine 2 and in/out 3.
  const std::string_view machine = columns(line, at.machineAt, at.machineAt + 19);
  const bool wide = machine.size() == 11;
  const std::int32_t macNo = toInt(machine.substr(0, wide ? 10 : 2));
  // min keeps the start inside the view: when the in/out digit is missing, the text is empty and
  // toInt refuses it, rather than substr throwing out_of_range.
  const std::int32_t ioType = toInt(machine.substr(std::min<std::size_t>(wide ? 10 : 2, machine.size()), 1));

  // The setters run only after every conversion has succeeded, so a failing line leaves the record
  // as it was.
  record.setNo(no);
  record.setNoType(noType);
  record.setRecordDateTime(*when);
  record.setMacNo(macNo);
  record.setIOType(static_cast<std::uint8_t>(ioType));
}

}  // namespace velmora::machine
