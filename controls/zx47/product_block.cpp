/*
 * Reads the fields of the 196-byte product block and maps a product code to a DeviceKind through a
 * four-entry table. The two text fields go through fieldText, which cuts at the first zero byte
 * and converts from GBK. backupNumberOf assembles a 24-bit little-endian number.
 */
#include "controls/zx47/product_block.h"

#include <algorithm>
#include <array>

#include "controls/zx47/zx47v.h"
#include "platform/text_codec.h"

namespace velmora::controls::zx47 {
namespace {

constexpr std::size_t kCodeStart = 0;
constexpr std::size_t kCodeEnd = 32;  // one past byte 31
constexpr std::size_t kSerialStart = 32;
constexpr std::size_t kSerialEnd = 193;  // one past byte 192

std::string fieldText(std::span<const std::uint8_t> block, std::size_t start, std::size_t end) {
  // Takes end - start bytes from start, so the serial field is 161 bytes, from byte 32 up to byte
  // 192.
  const auto field = block.subspan(start, end - start);
  const auto stop = std::find(field.begin(), field.end(), 0);
  const std::string bytes(field.begin(), stop);
  // Only the decoded text is kept; anything else that decode reports is dropped.
  return platform::decode(platform::CodePage::Gbk, bytes).text;
}

struct ProductKind {
  std::uint16_t code;
  std::int32_t deviceKind;
};
constexpr std::array<ProductKind, 4> kProductKinds {{
    {0x0731, kDeviceKind101},
    {0x0742, kDeviceKind102},
    {0x0915, kDeviceKind201},
    {0x0913, kDeviceKind202},
}};

}  // namespace

std::string productCodeText(std::span<const std::uint8_t, kProductBlockSize> block) {
  return fieldText(block, kCodeStart, kCodeEnd);
}

std::string serialNumberText(std::span<const std::uint8_t, kProductBlockSize> block) {
  return fieldText(block, kSerialStart, kSerialEnd);
}

std::int32_t backupNumberOf(std::span<const std::uint8_t, kProductBlockSize> block) {
  // Three bytes, so the result is at most 0xFFFFFF and never negative: bytes 01 02 00 give 513.
  return block[193] | (block[194] << 8) | (block[195] << 16);
}

std::optional<std::int32_t> deviceKindOf(std::uint16_t productCode) {
  // A linear search where the first match wins and an unlisted code gives nothing.
  for (const ProductKind& k : kProductKinds) {
    if (k.code == productCode) return k.deviceKind;
  }
  return std::nullopt;
}

}  // namespace velmora::controls::zx47
