// The product block (command 0xC3, 196 bytes) and the product codes the
// terminal reports to command 0x79.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::controls::zx47 {

inline constexpr std::size_t kProductBlockSize = 196;

// Texts stop at their first zero or at the end of their field, whichever
// comes first: the code at bytes 0-31, the serial number at bytes 32-192.
// GBK on the link, UTF-8 here.
std::string productCodeText(std::span<const std::uint8_t, kProductBlockSize> block);
std::string serialNumberText(std::span<const std::uint8_t, kProductBlockSize> block);
// Bytes 193-195, little-endian.
std::int32_t backupNumberOf(std::span<const std::uint8_t, kProductBlockSize> block);

// The DeviceKind of a product code; nothing for an unknown one.
std::optional<std::int32_t> deviceKindOf(std::uint16_t productCode);

}  // namespace velmora::controls::zx47
