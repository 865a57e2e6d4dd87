/*
 * Each format turns the data of a checked query reply into result text, giving nothing when a
 * value is out of range, does not fit its digits, or the reply does not echo the card asked for.
 * The helpers hold the shared rules: bigEndian for two-byte values, sameCard for the three-byte
 * card echo, and the BCD and PIN digit checks. Formats read fixed positions, so they rely on the
 * reply length the command expects.
 */
#include "acpanel/commands/reply_formats.h"

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/result_text.h"

namespace acpanel::replies {

namespace {

unsigned bigEndian(Data data, std::size_t at) { return data[at] * 256u + data[at + 1]; }

bool sameCard(Data reply, Data request) {
  // The reply must start with the same site and card bytes the request sent.
  return reply[0] == request[0] && reply[1] == request[1] && reply[2] == request[2];
}

std::string cardText(Data reply) { return *text::decimal(reply[0], 3) + *text::decimal(bigEndian(reply, 1), 5); }

bool pinDigitsGood(Data pinBytes) {
  for (const std::uint8_t byte : pinBytes) {
    for (const unsigned digit : {static_cast<unsigned>(byte >> 4), static_cast<unsigned>(byte & 0x0F)}) {
      // 0x0F is accepted as filler: 0x12 0x3F passes, 0x1A fails.
      if (digit > 9 && digit != 0x0F) return false;
    }
  }
  return true;
}

bool bcdWithin(std::uint8_t byte, unsigned min, unsigned max) {
  if ((byte >> 4) > 9 || (byte & 0x0F) > 9) return false;
  const unsigned value = (byte >> 4) * 10u + (byte & 0x0F);
  return value >= min && value <= max;
}

}  // namespace

// Two bytes never exceed 65535, so five digits always fit, as three do for one byte.
Text fiveDigits(Data reply, Data) { return text::decimal(bigEndian(reply, 0), 5); }

Text threeDigits(Data reply, Data) { return text::decimal(reply[0], 3); }

Text allHex(Data reply, Data) { return text::hex(reply); }

Text eachThreeDigits(Data reply, Data) {
  std::string out;
  for (const std::uint8_t byte : reply) out += *text::decimal(byte, 3);
  return out;
}

Text transactionCounts(Data reply, Data) {
  std::string out;
  // The second count must fit 4 digits: 0x2710 (10000) makes the reply wrong.
  if (!text::appendDecimal(out, bigEndian(reply, 0), 5) || !text::appendDecimal(out, bigEndian(reply, 2), 4)) {
    return std::nullopt;
  }
  return out;
}

Text panelMode(Data reply, Data) { return (reply[0] & 0x20) != 0 ? "P" : "D"; }

Text facility(Data reply, Data) {
  std::string out;
  // The first byte is the ASCII digit '1' or '0', and at most 8 codes follow from byte 2.
  if (reply[0] == '1') out = "A";
  else if (reply[0] == '0') out = "B";
  else return std::nullopt;
  const unsigned count = reply[1];
  if (count > 8) return std::nullopt;
  out += static_cast<char>('0' + count);
  for (unsigned i = 0; i < count; ++i) out += *text::decimal(reply[2 + i], 3);
  return out;
}

Text autoOpen(Data reply, Data) {
  // Any first byte other than '1' reads "0".
  return std::string(reply[0] == '1' ? "1" : "0") + text::hex(reply.subspan(1, 2));
}

Text storedCard(Data reply, Data request) {
  if (!sameCard(reply, request) || !pinDigitsGood(reply.subspan(3, 2))) return std::nullopt;
  const std::uint8_t cardClassByte = reply[5];
  // The class byte gives its low nibble as one hex digit, then bits 4-5 as a digit: 0x25 gives "5"
  // then "2".
  return cardText(reply) + text::hex(reply.subspan(3, 2)) + text::hex(cardClassByte).substr(1) +
         static_cast<char>('0' + ((cardClassByte >> 4) & 0x03));
}

Text expiry(Data reply, Data request) {
  if (!sameCard(reply, request)) return std::nullopt;
  // The day is only checked to 1-31, not against the month.
  if (!bcdWithin(reply[3], 0, 99) || !bcdWithin(reply[4], 1, 12) || !bcdWithin(reply[5], 1, 31)) {
    return std::nullopt;
  }
  return cardText(reply) + text::hex(reply.subspan(3, 3));
}

Text zonePeriods(Data reply, Data) {
  std::string out;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint8_t byte = reply[2 + i];
    // Bytes 2-17 alternate hour and minute: even positions at most 0x23, odd at most 0x59,
    // compared as raw bytes.
    const std::uint8_t limit = i % 2 == 0 ? 0x23 : 0x59;
    if (byte == 0xAA) {
      out += "00";
      continue;
    }
    if (byte > limit) return std::nullopt;
    out += text::hex(byte);
  }
  return out;
}

Text storedHoliday(Data reply, Data) {
  if (!bcdWithin(reply[0], 1, 12)) return std::nullopt;
  const unsigned month = (reply[0] >> 4) * 10u + (reply[0] & 0x0F);
  // The month is checked first because daysInMonth needs it.
  if (!bcdWithin(reply[1], 1, forms::daysInMonth(month))) return std::nullopt;
  return text::hex(reply.subspan(0, 2));
}

Text storedPackedHoliday(Data reply, Data) {
  // The year is byte 0 without its bit 0, the month that bit above the top three bits of byte 1,
  // the day the low five bits: 0x30 0x6F gives "240315".
  const unsigned year = reply[0] / 2u;
  const unsigned month = (reply[0] & 0x01u) * 8 + reply[1] / 32u;
  const unsigned day = reply[1] % 32u;
  if (month < 1 || month > 12 || day > forms::daysInMonth(month)) return std::nullopt;
  std::string out;
  // A year above 99 does not fit and makes the reply wrong; month and day already fit after their
  // checks.
  if (!text::appendDecimal(out, year, 2)) return std::nullopt;
  text::appendDecimal(out, month, 2);
  text::appendDecimal(out, day, 2);
  return out;
}


}  // namespace acpanel::replies
