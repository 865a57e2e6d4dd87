/*
 * Decodes the clock's replies to the settings reads. Each function takes the reply text, or one
 * EEPROM block for bells, and checks its length and its hex or decimal digits through the hex
 * helpers. It returns nothing at the first failure rather than throwing. The functions keep no
 * state between calls and share only two file-local helpers: bcd for packed decimal bytes and
 * binaryDigits for clockState's bit fields.
 */
#include "pellowif/settings/setting_replies.h"

#include <algorithm>

#include "pellowif/hex.h"

namespace pellowif::settings::replies {

namespace {

// An entry whose first byte is at or above this value is skipped by timedPeriods, not treated as
// the end of the list.
constexpr std::uint8_t kPeriodUnused = 0x25;
// configValue splits the four-hex-digit number into value / 32768 and value % 32768. For example,
// 0x812C = 33068 gives "1,300".
constexpr int kConfigHalf = 32768;

// Packed BCD: 0x45 gives 4 * 10 + 5 = 45.
int bcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// A number written in base 2, most significant first, of even length.
std::string binaryDigits(unsigned long long value) {
  // Digits are built from the low bit up. For example, 5 gives "101", and the padding below makes
  // it "0101" so clockState can read it in pairs. Zero gives "00".
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    value >>= 1;
  } while (value != 0);
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  return digits;
}

}  // namespace

std::optional<std::array<int, 4>> modeBytes(std::string_view reply) {
  if (reply.size() % 2 != 0) return std::nullopt;
  std::array<int, 4> bytes{};
  // Pairs 1 and 2 are always read; pair 3 when the reply is longer than 5
  // characters, pair 4 when longer than 7.
  constexpr std::size_t kAlwaysRead = 2;
  // Indexed by pair number; the first two entries are never consulted. For example, "010203" (6
  // characters) reads pair 3 because 6 > 5 and stops before pair 4 because 6 <= 7.
  const std::size_t lengths[] = {0, 0, 5, 7};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i >= kAlwaysRead && reply.size() <= lengths[i]) break;
    // std::min keeps substr's start inside the reply. Without it, an empty reply would make pair 2
    // start past the end.
    const auto b = hex::parseByte(reply.substr(std::min(2 * i, reply.size()), 2));
    if (!b) return std::nullopt;
    bytes[i] = *b;
  }
  return bytes;
}

std::optional<std::pair<int, int>> cardLength(std::string_view reply) {
  if (reply.size() < 2) return std::nullopt;
  const int first = hex::digit(reply[0]);
  const int second = hex::digit(reply[1]);
  if (first < 0 || second < 0) return std::nullopt;
  // The result is swapped: "F7" gives 7 + 1 = 8 first, then F + 1 = 16.
  return std::pair{second + 1, first + 1};
}

std::optional<std::string> cardStyle(long long value) {
  // Both parts are formatted before the sign check. For example, 0x23 gives low "03" and high
  // "02", so "0302". 0x1000 fails because its high part, 256, does not fit two digits.
  const auto low = hex::upper(value % 16, 2);
  const auto high = hex::upper(value / 16, 2);
  if (value < 0 || !low || !high) return std::nullopt;
  return *low + *high;
}

std::optional<int> keyboardKey(std::string_view reply) {
  // Indexed by the decimal reply: 0-9 are the digit characters, and 10-15 give *, #, U, D and then
  // character codes 27 and 13.
  static constexpr int kKeys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '*', '#', 'U', 'D', 27, 13};
  const auto k = hex::parseDecimal(reply);
  if (!k || *k < 0 || *k >= static_cast<long long>(std::size(kKeys))) return std::nullopt;
  return kKeys[*k];
}

std::vector<Bell> bellsOf(std::span<const std::uint8_t, 16> block) {
  std::vector<Bell> bells;
  // In each 4-byte entry, byte 2 becomes the first value, byte 1 the second and byte 0 the third.
  // Byte 3 is kept as a plain byte.
  for (std::size_t at = 0; at < block.size(); at += 4) {
    const Bell bell{bcd(block[at + 2]), bcd(block[at + 1]), bcd(block[at]), block[at + 3]};
    // The first entry with a fourth byte of 0 or at least 100, a first value above 24, or a second
    // value above 60 ends the list. Later entries are not read, so an all-0xFF block gives no
    // bells.
    if (bell[3] == 0 || bell[3] >= 100 || bell[0] > 24 || bell[1] > 60) break;
    bells.push_back(bell);
  }
  return bells;
}

std::optional<std::vector<Period>> timedPeriods(std::string_view reply) {
  std::string digits;
  for (char c : reply) {
    // Blanks are dropped before the length check, so a 47-character spaced reply still counts as
    // 32 digits.
    if (c != ' ') digits += c;
  }
  if (digits.size() != 32) return std::nullopt;
  const auto bytes = hex::parseBytes(digits);
  if (!bytes) return std::nullopt;
  std::vector<Period> periods;
  for (std::size_t at = 0; at < bytes->size(); at += 4) {
    if ((*bytes)[at] >= kPeriodUnused) continue;
    periods.push_back({(*bytes)[at], (*bytes)[at + 1], (*bytes)[at + 2], (*bytes)[at + 3]});
  }
  return periods;
}

std::string hourMinute(std::uint8_t hour, std::uint8_t minute) { return hex::byte(hour) + hex::byte(minute); }

std::optional<std::string> lastCardLettersAndDigits(std::string_view reply) {
  if (reply.size() != 16) return std::nullopt;
  const int letters = hex::digit(reply[0]);
  const int digits = hex::digit(reply[1]);
  if (letters < 0 || digits < 0) return std::nullopt;
  // The tail holds the letter codes as hex pairs plus the digits, rounded up to an even count. For
  // "25…", 2 letters and 5 digits give 4 + 5 + 1 = 10 characters. The letters are the first 4 of
  // those, and the digits are the last 5 of the reply.
  const std::size_t tail = static_cast<std::size_t>(2 * letters + digits + (digits % 2));
  // The tail must fit after the two count characters.
  if (tail > reply.size() - 2) return std::nullopt;
  const auto codes = hex::parseBytes(reply.substr(reply.size() - tail, 2 * static_cast<std::size_t>(letters)));
  if (!codes) return std::nullopt;
  std::string out(codes->begin(), codes->end());
  out += reply.substr(reply.size() - static_cast<std::size_t>(digits));
  return out;
}

std::optional<std::string> clockState(std::string_view reply) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // At most five fields are taken; text after a fifth comma is ignored.
  while (fields.size() < 5) {
    const auto comma = reply.find(',', start);
    fields.push_back(reply.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Fields that are missing become empty, so fields[4] is always valid.
  fields.resize(5);
  std::string out;
  for (std::size_t i = 0; i < 4; ++i) {
    // An empty field among the first four adds neither text nor a comma, so "1,,,," gives "1".
    if (fields[i].empty()) continue;
    const auto value = hex::parseNumber(fields[i]);
    if (!value) return std::nullopt;
    const std::string bits = binaryDigits(static_cast<unsigned long long>(*value));
    std::string decoded;
    if (i == 0) {
      // Field 1 reads bit pairs as base-4 digits and writes the last pair first. For example, 0x1B
      // = 011011 gives 1, 2, 3, written as "321".
      for (std::size_t at = 0; at < bits.size(); at += 2) {
        decoded.insert(decoded.begin(), static_cast<char>('0' + (bits[at] - '0') * 2 + (bits[at + 1] - '0')));
      }
    } else {
      // Fields 2-4 are written lowest bit first: 5 = "0101" becomes "1010".
      decoded.assign(bits.rbegin(), bits.rend());
    }
    out += decoded + ",";
  }
  if (!fields[4].empty()) {
    std::string decoded;
    // At most four hex digits are read. The first gives four bits, lowest first. The second gives
    // its low two bits, then the rest. Later digits are written in decimal. Each is followed by a
    // comma: "A37" gives "0101,30,7,".
    for (std::size_t i = 0; i < fields[4].size() && i < 4; ++i) {
      const int v = hex::digit(fields[4][i]);
      if (v < 0) return std::nullopt;
      if (i == 0) {
        for (int bit = 0; bit < 4; ++bit) decoded += static_cast<char>('0' + ((v >> bit) & 1));
      } else if (i == 1) {
        decoded += static_cast<char>('0' + (v & 3));
        decoded += static_cast<char>('0' + (v >> 2));
      } else {
        decoded += std::to_string(v);
      }
      decoded += ',';
    }
    out += decoded + ",";
  }
  // This drops only the last separator, so when field 5 is present the reply ends with that
  // field's own comma, as in "7,".
  if (!out.empty()) out.pop_back();
  return out;
}

std::optional<long long> fourDecimalBytes(std::string_view reply) {
  if (reply.size() < 8) return std::nullopt;
  long long value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto b = hex::parseDecimal(reply.substr(2 * i, 2));
    if (!b) return std::nullopt;
    // Each two-digit decimal pair is shifted in as one byte, so "01020304" gives 0x01020304.
    value = value * 256 + *b;
  }
  return value;
}

std::optional<std::string> configValue(std::string_view reply) {
  if (reply.size() < 4) return std::nullopt;
  const auto v = hex::parseNumber(reply.substr(0, 4));
  if (!v) return std::nullopt;
  std::string out = std::to_string(*v / kConfigHalf) + "," + std::to_string(*v % kConfigHalf);
  // Anything after the first four characters is appended unchanged as a third part.
  if (reply.size() >= 5) out += "," + std::string(reply.substr(4));
  return out;
}

std::optional<std::string> charactersOf(std::string_view hexPairs) {
  const auto bytes = hex::parseBytes(hexPairs);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace pellowif::settings::replies
