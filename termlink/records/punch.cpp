/*
 * Decodes terminal punch records from raw bytes: 11-byte new-type, 6- or 8-byte old-type (size
 * picked from CARDLEN) and 17-byte canteen records. Multi-byte fields are read big-endian through
 * be, and plausible gates old-type real-time and canteen dates.
 */
#include "termlink/records/punch.h"

namespace termlink::records {

namespace {

constexpr int kBaseYear = 2000;
constexpr std::uint8_t kFlag60 = 128;
constexpr std::uint8_t kFlag30 = 64;
constexpr std::uint8_t kSignPlus = 43;
constexpr std::uint8_t kTerminalByteUnused = 255;

// Most significant byte first: 01 02 gives 0x0102 = 258.
std::uint32_t be(ByteSpan bytes) {
  std::uint32_t value = 0;
  for (auto b : bytes) value = value << 8 | b;
  return value;
}

bool plausible(int year, int month, int day, int hour, int minute) {
  return year > 2004 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59;
}

}  // namespace

int Punch::adjustedMachine() const {
  // The 128 test comes first, so a flag of 192 adds 60, not 90.
  if (flag >= kFlag60) return machine + 60;
  if (flag >= kFlag30) return machine + 30;
  return machine;
}

Punch decodeNewTypeRecord(ByteSpan b) {
  // Bytes 4-7 hold the packed time; a top field of 25 in t >> 26 gives year 2025.
  const std::uint32_t t = be(b.subspan(4, 4));
  Punch p;
  p.card = be(b.subspan(0, 4));
  p.year = kBaseYear + static_cast<int>(t >> 26);
  p.month = static_cast<int>(t >> 22 & 0x0F);
  p.day = static_cast<int>(t >> 17 & 0x1F);
  p.hour = static_cast<int>(t >> 12 & 0x1F);
  p.minute = static_cast<int>(t >> 6 & 0x3F);
  p.second = static_cast<int>(t & 0x3F);
  p.machine = b[8];
  p.flag = b[9];
  return p;
}

std::optional<std::size_t> oldTypeRecordSize(int cardLen) {
  if (cardLen == 6) return 6;
  if (cardLen == 10) return 8;
  return std::nullopt;
}

Punch decodeOldTypeRecord(ByteSpan b) {
  // All but the last four bytes are the card: 2 bytes in a 6-byte record, 4 in an 8-byte one.
  const std::size_t cardBytes = b.size() - 4;
  const auto rest = b.subspan(cardBytes);
  Punch p;
  p.card = be(b.first(cardBytes));
  p.year = kBaseYear + (rest[0] >> 4);
  p.month = rest[0] & 0x0F;
  p.day = rest[1] & 0x3F;
  // flag keeps the whole byte; since the day sits in bits 0-5, adjustedMachine's thresholds 128
  // and 64 amount to testing bits 7 and 6.
  p.flag = rest[1];
  p.hour = rest[2] & 0x1F;
  p.minute = rest[3] & 0x3F;
  // Example: rest[2] = 0xA0 and rest[3] = 0xC0 give 5 << 2 | 3 = 23.
  p.machine = (rest[2] >> 5) << 2 | rest[3] >> 6;
  return p;
}

bool plausibleRealtimeRecord(const Punch& p) { return plausible(p.year, p.month, p.day, p.hour, p.minute); }

std::optional<CanteenRecord> decodeCanteenRecord(ByteSpan b) {
  CanteenRecord r;
  r.year = kBaseYear + b[0];
  r.month = b[1];
  r.day = b[2];
  r.hour = b[3];
  r.minute = b[4];
  r.second = b[5];
  r.kind = b[6];
  // The card, amount and terminal are decoded only after the date and kind pass.
  if (!plausible(r.year, r.month, r.day, r.hour, r.minute) || r.kind <= 3) return std::nullopt;
  r.card = be(b.subspan(7, 4));
  r.sign = (b[11] & 0x7F) == kSignPlus ? '+' : '-';
  // Bit 7 set: a 16-bit amount times byte 12 (bytes 13-14 = 00 64 with multiplier 3 give 300);
  // clear: a plain 24-bit amount in bytes 12-14.
  if (b[11] & 0x80) {
    r.multiplier = b[12];
    r.amount = be(b.subspan(13, 2)) * b[12];
  } else {
    r.amount = be(b.subspan(12, 3));
  }
  // 255 in either byte leaves the other as the number; otherwise the two form a big-endian value,
  // so 1 and 2 give 258.
  if (b[16] == kTerminalByteUnused) r.terminal = b[15];
  else if (b[15] == kTerminalByteUnused) r.terminal = b[16];
  else r.terminal = b[15] * 256 + b[16];
  return r;
}

}  // namespace termlink::records
