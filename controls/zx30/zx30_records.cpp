/*
 * Decodes the terminal's log, user and name records and builds the blocks sent back for templates,
 * passwords and names; the layout follows DeviceKind 1 to 4. Kind 1 uses 16-byte logs, 6-byte
 * users, 16-bit enrol numbers and an older time packing, while other kinds use 20 and 8 bytes,
 * 32-bit numbers and a newer packing. Every read goes through at(), which yields 0 past the end,
 * so a short record decodes with zeros instead of reading out of range. Backup numbers choose
 * between template, password and card handling, and the same kind-dependent rules fix which
 * backups can be read or written and how they are keyed.
 */
#include "controls/zx30/zx30_records.h"

#include <algorithm>
#include <charconv>

#include "controls/shared/fingerprint_blocks.h"

namespace velmora::controls::zx30 {
namespace {

constexpr std::size_t kTemplateSize = 1836;
constexpr std::size_t kLargeTemplateSize = 4208;
constexpr std::size_t kNameHeaderSize = 4;

// Byte i of the record, 0 past its end.
std::uint8_t at(std::span<const std::uint8_t> r, std::size_t i) { return i < r.size() ? r[i] : 0; }
// Little-endian, with missing bytes counting as zero; bytes 34 12 give 0x1234.
std::uint32_t le16(std::span<const std::uint8_t> r, std::size_t i) { return at(r, i) | (at(r, i + 1) << 8); }
std::uint32_t le32(std::span<const std::uint8_t> r, std::size_t i) {
  return le16(r, i) | (le16(r, i + 2) << 16);
}
// On kind 1 a byte of 0xFF reads as -1.
std::int32_t signedByte(std::span<const std::uint8_t> r, std::size_t i) { return static_cast<std::int8_t>(at(r, i)); }

// Little-endian; the caller must give a block that holds bytes i through i+3.
void put32(std::span<std::uint8_t> block, std::size_t i, std::uint32_t v) {
  for (std::size_t k = 0; k < 4; ++k) block[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The owner in clear: bytes 4-5 with byte 2 = 1 on kind 1, bytes 4-7 else.
void putOwner(std::int32_t kind, std::span<std::uint8_t> block, std::int32_t enrollNumber) {
  // The cast keeps the bits of a negative number; kind 1 keeps only the low 16 of them.
  const auto number = static_cast<std::uint32_t>(enrollNumber);
  if (kind == 1) {
    block[2] = 1;
    block[4] = static_cast<std::uint8_t>(number);
    block[5] = static_cast<std::uint8_t>(number >> 8);
  } else {
    put32(block, 4, number);
  }
}

// Fields of 12, 4, 5, 5 and 6 bits are taken from bit 0 upward, in the order of RecordTime's
// members; 0x000037E8 gives 2024 and then 3, with zeros after.
RecordTime newPacking(std::uint32_t t) {
  return {static_cast<std::int32_t>(t & 0xFFF), static_cast<std::int32_t>((t >> 12) & 0xF),
          static_cast<std::int32_t>((t >> 16) & 0x1F), static_cast<std::int32_t>((t >> 21) & 0x1F),
          static_cast<std::int32_t>((t >> 26) & 0x3F)};
}

// The same field widths are taken from the top down, starting at bits 20, 16, 11 and 6 and ending
// at 0; 0x7E830000 gives 2024 and then 3.
RecordTime oldPacking(std::uint32_t t) {
  return {static_cast<std::int32_t>((t >> 20) & 0xFFF), static_cast<std::int32_t>((t >> 16) & 0xF),
          static_cast<std::int32_t>((t >> 11) & 0x1F), static_cast<std::int32_t>((t >> 6) & 0x1F),
          static_cast<std::int32_t>(t & 0x3F)};
}

// Returns -1 for any character that is not a hex digit, which lets the template parser skip
// separators.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool isDeviceKind(std::int32_t kind) { return kind >= 1 && kind <= 4; }
std::size_t logRecordSize(std::int32_t kind) { return kind == 1 ? 16 : 20; }
std::size_t userRecordSize(std::int32_t kind) { return kind == 1 ? 6 : 8; }
std::size_t templateSize(std::int32_t kind) { return kind == 4 ? kLargeTemplateSize : kTemplateSize; }

// The flag at byte 0 and the backup at byte 7 sit in the same place for every kind. Kind 1 reads
// signed modes, 16-bit numbers at bytes 8 and 10, and the old time packing at byte 12. Other kinds
// read unsigned modes, 32-bit numbers at bytes 8 and 12, and the new packing at byte 16.
LogRecord decodeLogRecord(std::int32_t kind, std::span<const std::uint8_t> r) {
  LogRecord out;
  out.flag = at(r, 0);
  out.backupNumber = at(r, 7);
  if (kind == 1) {
    out.verifyMode = signedByte(r, 1);
    out.inOutMode = signedByte(r, 2);
    out.enrollNumber = static_cast<std::int32_t>(le16(r, 8));
    out.managedNumber = static_cast<std::int32_t>(le16(r, 10));
    out.time = oldPacking(le32(r, 12));
  } else {
    out.verifyMode = at(r, 1);
    out.inOutMode = at(r, 2);
    out.enrollNumber = static_cast<std::int32_t>(le32(r, 8));
    out.managedNumber = static_cast<std::int32_t>(le32(r, 12));
    out.time = newPacking(le32(r, 16));
  }
  return out;
}

LogRecord decodeOnlineRecord(std::span<const std::uint8_t> r) {
  // Always decoded with the kind-2 layout, whatever the terminal's kind, and then both numbers are
  // cleared.
  LogRecord out = decodeLogRecord(2, r);
  out.managedNumber = 0;
  out.backupNumber = 0;
  return out;
}

UserRecord decodeUserRecord(std::int32_t kind, std::span<const std::uint8_t> r) {
  UserRecord out;
  out.enable = signedByte(r, 0);
  out.privilege = signedByte(r, 1);
  out.backupNumber = at(r, 3);
  // For example, bytes 4 to 7 of 05 00 01 00 give 5 on kind 1 and 0x10005 on other kinds.
  out.enrollNumber = static_cast<std::int32_t>(kind == 1 ? le16(r, 4) : le32(r, 4));
  return out;
}

bool isPasswordBackup(std::int32_t backup) { return backup == 10 || backup == 11 || backup == 30 || backup == 31; }
bool isCommandBackup(std::int32_t backup) { return (backup >= 0 && backup <= 2) || backup == 10 || backup == 11; }

// Backups 0-2, 10 and 11, except that kind 1 cannot read 11.
bool isReadableBackup(std::int32_t kind, std::int32_t backup) {
  return isCommandBackup(backup) && !(kind == 1 && backup == 11);
}

bool isWritableBackup(std::int32_t kind, std::int32_t backup) {
  // Kind 1 writes only 0-2 and 10; other kinds also take 11, 20-22, 30 and 31.
  if (kind == 1) return (backup >= 0 && backup <= 2) || backup == 10;
  return isCommandBackup(backup) || (backup >= 20 && backup <= 22) || backup == 30 || backup == 31;
}

UserKey userKey(std::int32_t kind, std::int32_t enrollNumber, std::int32_t backup) {
  const auto number = static_cast<std::uint32_t>(enrollNumber);
  const auto b = static_cast<std::uint32_t>(backup);
  // Kind 1 packs everything into one word: number 5 with backup 10 gives 0x0A010005, with bit 16
  // always set.
  if (kind == 1) return {(number & 0xFFFF) | (1u << 16) | ((b & 0xFF) << 24), 0};
  return {number, b & 0xFF};
}

UserKey privilegeKey(std::int32_t kind, std::int32_t enrollNumber, std::int32_t backup, std::int32_t privilege) {
  const auto number = static_cast<std::uint32_t>(enrollNumber);
  const auto b = static_cast<std::uint32_t>(backup);
  const auto p = static_cast<std::uint32_t>(privilege);
  // Kind 1 keeps 4 bits each of backup and privilege, so 5, 1 and 2 give 0x21010005. Other kinds
  // use privilege·16+backup, so 2 and 1 give 0x21.
  if (kind == 1) return {(number & 0xFFFF) | (1u << 16) | ((b & 0xF) << 24) | ((p & 0xF) << 28), 0};
  return {number, (p * 16 + b) & 0xFF};
}

std::size_t enrolmentReadSize(std::int32_t kind, std::int32_t backup) {
  return isPasswordBackup(backup) ? kPasswordBlockSize : templateSize(kind);
}

std::optional<StoreTarget> storeTargetOf(std::int32_t kind, std::int32_t backup) {
  if (!isWritableBackup(kind, backup)) return std::nullopt;
  // Backups 20-22 all store under code 20, with the offset 0-2 as the third value; 21 gives {20,
  // false, 1}.
  if (backup >= 20 && backup <= 22) return StoreTarget {20, false, static_cast<std::uint8_t>(backup - 20)};
  // 30 and 31 are the password and card written as 10 and 11.
  const auto code = static_cast<std::uint8_t>(backup >= 30 ? backup - 20 : backup);
  // For example 30 gives {10, true, 10} and 2 gives {2, false, 2}.
  return StoreTarget {code, isPasswordBackup(backup), code};
}

std::vector<std::uint8_t> templateBlock(std::int32_t kind, std::span<const std::uint8_t> templateBytes,
                                        std::int32_t privilege, std::uint8_t backupByte, std::int32_t enrollNumber) {
  std::vector<std::uint8_t> block(templateSize(kind), 0);
  // The template is cut or zero-padded to the kind's size.
  std::copy_n(templateBytes.begin(), std::min(templateBytes.size(), block.size()), block.begin());
  // Scrambling comes first, so that the privilege, backup and owner bytes written after it stay in
  // clear; a privilege other than 0 or 1 leaves byte 1 as scrambled.
  controls::scrambleTemplate(block);
  if (privilege == 0 || privilege == 1) block[1] = static_cast<std::uint8_t>(privilege);
  block[3] = backupByte;
  putOwner(kind, block, enrollNumber);
  return block;
}

std::vector<std::uint8_t> passwordBlock(std::int32_t kind, std::int32_t privilege, std::int32_t enrollNumber,
                                        std::int32_t value) {
  std::vector<std::uint8_t> block(kPasswordBlockSize, 0);
  block[0] = 1;
  // Byte 0 is always 1, and a privilege other than 0 or 1 is stored as 0.
  block[1] = (privilege == 0 || privilege == 1) ? static_cast<std::uint8_t>(privilege) : 0;
  putOwner(kind, block, enrollNumber);
  put32(block, 8, static_cast<std::uint32_t>(value));
  return block;
}

std::vector<std::uint8_t> unscrambledTemplate(std::span<const std::uint8_t> block) {
  std::vector<std::uint8_t> bytes(block.begin(), block.end());
  // The work is done on a copy, so the block that was passed in is left as it is.
  controls::scrambleTemplate(bytes);
  return bytes;
}

// Bytes 8-11, little-endian; bytes that are missing count as zero.
std::int32_t passwordOf(std::span<const std::uint8_t> block) { return static_cast<std::int32_t>(le32(block, 8)); }

// Lower-case pairs separated by single spaces: {0x0A, 0xFF} gives "0a ff", which is why three
// characters are reserved per byte.
std::string templateText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

// Any character that is not hex is skipped, and pairs are read from wherever a digit starts. "a b"
// gives {0x0A, 0x0B}, "abc" gives {0xAB, 0x0C}, and reading stops after limit bytes.
std::vector<std::uint8_t> parseTemplateText(std::string_view text, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size() && bytes.size() < limit) {
    const int high = hexValue(text[i]);
    if (high < 0) {
      ++i;
      continue;
    }
    // A pair whose second character is no digit, or that the text ends
    // inside, reads as its first alone.
    const int low = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
    bytes.push_back(static_cast<std::uint8_t>(low < 0 ? high : high * 16 + low));
    i += 2;
  }
  return bytes;
}

// Leading spaces, tabs and one '+' are skipped, and a leading '-' is accepted. Text that does not
// start with a number, or does not fit in 64 bits, gives 0; digits are read up to the first other
// character, and the result is cut to 32 bits.
std::int32_t parseDecimal(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return 0;
  return static_cast<std::int32_t>(value);
}

// Kinds 1-2 read a 4-byte header in front of a 216-byte image; other kinds read 170 bytes with no
// header.
std::size_t nameReadSize(std::int32_t kind) { return kind <= 2 ? kNameHeaderSize + 216 : 170; }
std::size_t nameImageSize(std::int32_t kind) { return kind <= 2 ? 216 : 170; }
int nameImageType(std::int32_t kind) { return kind <= 2 ? 1 : 2; }

std::string nameTextOf(std::int32_t kind, std::span<const std::uint8_t> block) {
  // Kinds 1-2: 12 bytes from image offset 4 behind the header; 3-4: 10 bytes
  // from the start.
  const std::size_t offset = kind <= 2 ? kNameHeaderSize + 4 : 0;
  const std::size_t length = kind <= 2 ? 12 : 10;
  std::string text;
  for (std::size_t i = offset; i < offset + length; ++i) {
    // The text ends at the first zero byte or at the end of the field, whichever comes first.
    const std::uint8_t b = at(block, i);
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  return text;
}

std::vector<std::uint8_t> nameBlock(std::int32_t kind, std::span<const std::uint8_t> image) {
  std::vector<std::uint8_t> block(kNameHeaderSize + nameImageSize(kind), 0);
  // An empty image gives an all-zero block, including byte 0; otherwise byte 0 is 1 and the image
  // is cut to the kind's size.
  if (image.empty()) return block;
  block[0] = 1;
  std::copy_n(image.begin(), std::min(image.size(), nameImageSize(kind)), block.begin() + kNameHeaderSize);
  return block;
}

std::string productFieldBytes(std::span<const std::uint8_t> block, std::size_t field) {
  // The field index must fall within kProductFields, and each field ends at its first zero byte or
  // at the end of the block.
  const ProductFieldSpan f = kProductFields[field];
  std::string bytes;
  for (std::size_t i = f.offset; i < f.offset + f.size; ++i) {
    const std::uint8_t b = at(block, i);
    if (b == 0) break;
    bytes += static_cast<char>(b);
  }
  return bytes;
}

}  // namespace velmora::controls::zx30
