/*
 * Decodes the data bytes of transaction, event and single records into fixed-width result texts. A
 * wrong length, a date that fails validMoment or an unknown code gives nothing, which callers
 * report as 'W'. transaction and event share the packed four-byte moment read by unpack;
 * olderTransaction reads its own layout and takes the year from the panel's clock; singleRecord
 * copies its date bytes as hex without checking them.
 */
#include "acpanel/commands/record_decoders.h"

#include <array>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/result_text.h"

namespace acpanel::records {

namespace {

constexpr unsigned kSpecialSite = 255;
constexpr unsigned kCardWithQ = 65534;  // second letter 0 reads "Q"
constexpr unsigned kCardWithH = 65535;  // second letter 7 reads "H"

// Bytes 1-2, high byte first: 0x01, 0x2C gives 300.
unsigned cardOf(std::span<const std::uint8_t> data) { return data[1] * 256u + data[2]; }

// Site and card, 3 and 5 digits.
std::string siteAndCard(std::span<const std::uint8_t> data) {
  // The dereferences hold because a byte never needs more than 3 digits and a two-byte card never
  // more than 5.
  return *text::decimal(data[0], 3) + *text::decimal(cardOf(data), 5);
}

// Month, day and time of day in range.
bool validMoment(unsigned month, unsigned day, unsigned seconds) {
  // seconds / 3600 < 24 keeps seconds below 86400, though the packed field can reach 131071.
  return month >= 1 && month <= 12 && day >= 1 && day <= forms::daysInMonth(month) && seconds / 3600 < 24;
}

// hh mm ss of a time of day below 24 hours.
std::string timeOfDay(unsigned seconds) {
  // 45296 seconds gives "123456".
  return *text::decimal(seconds / 3600, 2) + *text::decimal(seconds / 60 % 60, 2) +
         *text::decimal(seconds % 60, 2);
}

std::optional<std::string> momentText(const PackedMoment& moment) {
  if (!validMoment(moment.month, moment.day, moment.seconds)) return std::nullopt;
  // unpack keeps the year within 0-63 and validMoment the other parts in range, so every
  // dereference fits 2 digits.
  return *text::decimal(moment.year, 2) + *text::decimal(moment.month, 2) + *text::decimal(moment.day, 2) +
         timeOfDay(moment.seconds);
}

// What ends a transaction text: the two letters, "0", the digit of bits 0-2
// of the code byte and the digit of bit 0 of the flag byte.
std::string letterAndDigits(char first, char second, std::uint8_t code, std::uint8_t flags) {
  return {first, second, '0', static_cast<char>('0' + (code & 0x07)), text::digitOf(flags & 0x01)};
}

std::optional<unsigned> bcdValue(std::uint8_t byte) {
  // 0x25 gives 25; 0x1A has a nibble above 9 and gives nothing.
  if ((byte >> 4) > 9 || (byte & 0x0F) > 9) return std::nullopt;
  return (byte >> 4) * 10u + (byte & 0x0F);
}

}  // namespace

PackedMoment unpack(std::span<const std::uint8_t, 4> b) {
  PackedMoment moment;
  // Seconds take 17 bits, month bits 1-4 of byte 2, day bits 5-7 of byte 2 with bits 0-1 of byte 3
  // above them, year bits 2-7 of byte 3. Example: F0 B0 E6 61 gives year 24, month 3, day 15,
  // 45296 seconds.
  moment.seconds = b[0] + 256u * b[1] + 65536u * (b[2] & 0x01);
  moment.month = (b[2] >> 1) & 0x0F;
  moment.day = (b[2] >> 5) | ((b[3] & 0x03u) << 3);
  moment.year = b[3] >> 2;
  return moment;
}

std::optional<std::string> transaction(std::span<const std::uint8_t> data) {
  if (data.size() != kTransactionLength) return std::nullopt;
  const std::optional<std::string> moment = momentText(unpack(data.subspan<3, 4>()));
  if (!moment) return std::nullopt;
  const std::uint8_t code = data[7];
  const unsigned site = data[0];
  const unsigned card = cardOf(data);

  // Bits 6-7 pick the first letter, then the whole codes 0x38 and 0x30 override it; bits 3-5 pick
  // the second. Example: 0x38 gives "X", field 7 "Y", code digit 0.
  char first = "ABCD"[code >> 6];
  if (code == 0x38) first = 'X';
  if (code == 0x30) first = 'M';
  const unsigned field = (code >> 3) & 0x07;
  char second = "ABCDEKMY"[field];
  if (site == kSpecialSite && card == kCardWithQ && field == 0) second = 'Q';
  if (site == kSpecialSite && card == kCardWithH && field == 7) second = 'H';

  return "D9" + siteAndCard(data) + *moment + letterAndDigits(first, second, code, data[8]);
}

std::optional<std::string> eventMnemonic(std::uint8_t code) {
  struct Named {
    std::uint8_t code;
    const char* mnemonic;
  };
  static constexpr std::array<Named, 14> kNamed{{{0x30, "CDO"}, {0x31, "CPO"}, {0x32, "CAR"}, {0x34, "CBI"},
                                                 {0x35, "CIR"}, {0x36, "AAR"}, {0x37, "ECR"}, {0x38, "OLR"},
                                                 {0x39, "COL"}, {0x41, "API"}, {0x70, "CLW"}, {0x71, "LWR"},
                                                 {0x72, "FAE"}, {0x73, "FAR"}}};
  // The table is searched first, so its codes win over the ranges and the bits 6-7 fallback: 0x41
  // is "API" though its bits 6-7 would read "DOL", and 0x53 is "RN3" only because the range check
  // comes before that fallback.
  for (const Named& named : kNamed) {
    if (named.code == code) return named.mnemonic;
  }
  if (code >= 0x50 && code <= 0x57) return std::string("RN") + static_cast<char>('0' + (code - 0x50));
  if (code >= 0x60 && code <= 0x67) return std::string("RR") + static_cast<char>('0' + (code - 0x60));
  switch (code >> 6) {
    case 1: case 3: return "DOL";
    case 2: return "DBI";
    default: return std::nullopt;
  }
}

std::optional<std::string> event(std::span<const std::uint8_t> data) {
  if (data.size() != kEventLength) return std::nullopt;
  const std::optional<std::string> moment = momentText(unpack(data.subspan<0, 4>()));
  if (!moment) return std::nullopt;
  const std::optional<std::string> mnemonic = eventMnemonic(data[4]);
  if (!mnemonic) return std::nullopt;
  return "F2" + *moment + *mnemonic + text::digitOf(data[5] & 0x01);
}

std::optional<std::string> record(std::uint8_t status, std::span<const std::uint8_t> data) {
  if (status == kTransaction) return transaction(data);
  if (status == kEvent) return event(data);
  return std::nullopt;
}

std::optional<std::string> olderTransaction(std::span<const std::uint8_t> data, std::uint8_t panelYear,
                                            std::uint8_t panelMonth) {
  if (data.size() != kTransactionLength) return std::nullopt;
  // Here seconds take 20 bits, bytes 3-4 and the low nibble of byte 5; the month is the high
  // nibble of byte 5 and the day BCD byte 6.
  const unsigned seconds = data[3] + 256u * data[4] + 65536u * (data[5] & 0x0Fu);
  const unsigned month = data[5] >> 4;
  const std::optional<unsigned> day = bcdValue(data[6]);
  if (!day || !validMoment(month, *day, seconds)) return std::nullopt;

  const std::optional<unsigned> year = bcdValue(panelYear);
  const std::optional<unsigned> currentMonth = bcdValue(panelMonth);
  if (!year || !currentMonth) return std::nullopt;
  // A record month after the panel's month wraps back a year: panel year 00, month 01 and record
  // month 12 give year 99.
  const unsigned recordYear = month > *currentMonth ? (*year + 99) % 100 : *year;

  const std::uint8_t code = data[7];
  const char first = code == 0x38 ? 'X' : "ABCD"[code >> 6];
  // Fields 5 and 6 have no letter in this layout and make the record wrong; unlike transaction,
  // code 0x30 stays "A".
  const char second = "ABCDE??H"[(code >> 3) & 0x07];
  if (second == '?') return std::nullopt;

  // The day byte passed its BCD check, so its hex digits are its decimal digits.
  return "D9" + siteAndCard(data) + "20" + *text::decimal(recordYear, 2) + *text::decimal(month, 2) +
         text::hex(data[6]) + timeOfDay(seconds) + letterAndDigits(first, second, code, data[8]);
}

std::optional<std::string> singleRecord(std::span<const std::uint8_t> data, SingleRecordMark mark) {
  if (data.size() != kSingleRecordLength) return std::nullopt;
  // Bytes 3-6 are copied as hex without being checked as a date.
  std::string out = "D9" + siteAndCard(data) + text::hex(data.subspan(3, 4));
  const std::uint8_t code = data[7];
  if (mark == SingleRecordMark::Direction) {
    const char direction = static_cast<char>('0' + (code & 0x0F));
    // A direction of 0 shows as a space; with Removed, a clear bit 7 appends nothing, so the text
    // is one character shorter.
    out += direction == '0' ? ' ' : direction;
  } else if ((code & 0x80) != 0) {
    out += 'A';
  }
  return out;
}

}  // namespace acpanel::records
