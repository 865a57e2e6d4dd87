// The ZX30P terminals' data layouts, per DeviceKind (1-4): log records,
// user list records, enrolment blocks and their text form, name blocks and
// product fields. Pure functions over bytes; a record shorter than its
// layout reads as zero-padded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::controls::zx30 {

bool isDeviceKind(std::int32_t kind);

std::size_t logRecordSize(std::int32_t kind);   // 16 on DeviceKind 1, else 20
std::size_t userRecordSize(std::int32_t kind);  // 6 on DeviceKind 1, else 8
std::size_t templateSize(std::int32_t kind);    // 4,208 on DeviceKind 4, else 1,836
inline constexpr std::size_t kPasswordBlockSize = 16;
inline constexpr std::size_t kOnlineRecordSize = 20;

struct RecordTime {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// One log record; general records fill enrollNumber, verifyMode (byte 1)
// and inOutMode, management records enrollNumber (the manager),
// managedNumber, verifyMode (the manipulation) and backupNumber.
struct LogRecord {
  std::uint8_t flag = 0;
  std::int32_t verifyMode = 0;
  std::int32_t inOutMode = 0;
  std::int32_t backupNumber = 0;
  std::int32_t enrollNumber = 0;
  std::int32_t managedNumber = 0;
  RecordTime time;
};
LogRecord decodeLogRecord(std::int32_t kind, std::span<const std::uint8_t> record);
// The 20-byte record pushed while on-line reporting is on.
LogRecord decodeOnlineRecord(std::span<const std::uint8_t> record);

struct UserRecord {
  std::int32_t enable = 0;
  std::int32_t privilege = 0;
  std::int32_t backupNumber = 0;
  std::int32_t enrollNumber = 0;
};
UserRecord decodeUserRecord(std::int32_t kind, std::span<const std::uint8_t> record);

// Backup numbers: what a read takes (0-2, 10; 11 too on kinds 2-4), what a
// write takes (kind 1: 0-2, 10; others also 11, 20-22, 30, 31), and what
// the plain enrolment commands take (0-2, 10, 11 on every kind).
bool isReadableBackup(std::int32_t kind, std::int32_t backup);
bool isWritableBackup(std::int32_t kind, std::int32_t backup);
bool isCommandBackup(std::int32_t backup);
bool isPasswordBackup(std::int32_t backup);  // 10, 11 (and 30, 31 when writing)

// The 32-bit key naming an enrolment and the starting value of its exchange.
struct UserKey {
  std::uint32_t param;
  std::uint32_t value;
};
UserKey userKey(std::int32_t kind, std::int32_t enrollNumber, std::int32_t backup);
UserKey privilegeKey(std::int32_t kind, std::int32_t enrollNumber, std::int32_t backup, std::int32_t privilege);

// Bytes of the enrolment read for `backup`: 16 for passwords and cards,
// else the kind's template size.
std::size_t enrolmentReadSize(std::int32_t kind, std::int32_t backup);

// A write: the store code, whether it is a password/card block, and the
// backup byte of a template block.
struct StoreTarget {
  std::uint8_t storeCode;
  bool password;
  std::uint8_t backupByte;
};
std::optional<StoreTarget> storeTargetOf(std::int32_t kind, std::int32_t backup);

// The block a write sends. `templateBytes` (at most the template size is
// taken; the rest is zero) is scrambled, then the owner goes in clear.
std::vector<std::uint8_t> templateBlock(std::int32_t kind, std::span<const std::uint8_t> templateBytes,
                                        std::int32_t privilege, std::uint8_t backupByte, std::int32_t enrollNumber);
std::vector<std::uint8_t> passwordBlock(std::int32_t kind, std::int32_t privilege, std::int32_t enrollNumber,
                                        std::int32_t value);
// A template as read: unscrambled.
std::vector<std::uint8_t> unscrambledTemplate(std::span<const std::uint8_t> block);
std::int32_t passwordOf(std::span<const std::uint8_t> block);  // bytes 8-11

// Templates as text: every byte two lowercase hex digits, one space apart.
std::string templateText(std::span<const std::uint8_t> bytes);
// Reads at most `limit` bytes: a hex digit (either case) starts a pair of
// characters taken whole; other characters are skipped; a digit without a
// second one (before another character or at the end) is a byte alone.
std::vector<std::uint8_t> parseTemplateText(std::string_view text, std::size_t limit);
// A decimal number (optional sign); 0 when the text holds none.
std::int32_t parseDecimal(std::string_view text);

// Name blocks: what 0xCA returns (220 bytes on kinds 1-2, 170 on 3-4) and
// what 0xCB sends (4-byte header, then the 216- or 170-byte image).
std::size_t nameReadSize(std::int32_t kind);
std::size_t nameImageSize(std::int32_t kind);
int nameImageType(std::int32_t kind);  // the renderer's type: 1 on kinds 1-2, 2 on 3-4
// The text bytes (GBK) of a read name block, cut at the first zero.
std::string nameTextOf(std::int32_t kind, std::span<const std::uint8_t> block);
// The block to send; an empty image gives byte 0 = 0 and a zero image.
std::vector<std::uint8_t> nameBlock(std::int32_t kind, std::span<const std::uint8_t> image);

// Product block (0xB7/0xB8).
inline constexpr std::size_t kProductBlockSize = 196;
inline constexpr std::size_t kEnrollSpaceByte = 192;
struct ProductFieldSpan {
  std::size_t offset, size;
};
// Product code, serial number, date and time, send-to, comment.
inline constexpr ProductFieldSpan kProductFields[5] = {{0, 32}, {32, 32}, {64, 32}, {96, 32}, {128, 64}};
// A field's bytes, cut at its first zero or at its end.
std::string productFieldBytes(std::span<const std::uint8_t> block, std::size_t field);

}  // namespace velmora::controls::zx30
