// Chinese code pages of clock displays: GB (936) to Big5 (950) and back,
// the PC's code page from its locale, and the CRC check of hex texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellowif::code_pages {

inline constexpr int kSimplified = 936;
inline constexpr int kTraditional = 950;
inline constexpr int kEnglish = 1252;

// The converted text, never longer than the input.
std::string gbToBig5(std::string_view gb);
std::string big5ToGb(std::string_view big5);

// The code page of the locale's character set: GBK or GB18030 give 936,
// Big5 gives 950, anything else the English page.
int systemCodePage();

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection).
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

// True when the last four characters are the lower-case CRC of the bytes
// the hex digits before them give (an odd last digit ignored).
bool checkCrc16(std::string_view text);

}  // namespace pellowif::code_pages
