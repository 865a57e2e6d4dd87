/*
 * Splits a GBK text into one- and two-byte characters, then maps each one to the Unicode code
 * point a glyph source is asked for. Two-byte codes are decoded through the platform's GBK codec.
 */
#include "zxfont/text_walk.h"

#include <algorithm>
#include <string>

#include "platform/text_codec.h"

namespace velmora::zxfont {

std::vector<TextChar> walkText(std::string_view gbk, std::size_t byteLimit) {
  // find gives npos when there is no zero byte, so the minimum falls back to the size or the
  // limit.
  const std::size_t end = std::min({gbk.size(), byteLimit, gbk.find('\0')});
  std::vector<TextChar> chars;
  for (std::size_t i = 0; i < end;) {
    const auto lead = static_cast<std::uint8_t>(gbk[i]);
    if (lead < 0x80) {
      chars.push_back({lead, CharWidth::single});
      ++i;
      continue;
    }
    if (i + 1 >= end) break;  // the second half lies beyond the text or the limit
    const auto trail = static_cast<std::uint8_t>(gbk[i + 1]);
    chars.push_back({static_cast<std::uint16_t>(lead << 8 | trail), CharWidth::twin});
    i += 2;
  }
  return chars;
}

namespace {

// The only code point of a UTF-8 text; nothing when it holds more or less.
std::optional<char32_t> soleCodePoint(const std::string& utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto b0 = static_cast<std::uint8_t>(utf8[0]);
  // The length comes from the lead byte alone. For example, 0xE4 gives 3, and then 0x7F >> 3 keeps
  // its low 4 bits for the code point.
  const std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  if (utf8.size() != length) return std::nullopt;
  if (length == 1) return b0;
  char32_t code = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<std::uint8_t>(utf8[k]) & 0x3F);
  return code;
}

}  // namespace

std::optional<char32_t> unicodeOf(TextChar c) {
  if (c.width == CharWidth::single) return static_cast<char32_t>(c.code);
  const char bytes[2] = {static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
  const auto converted = platform::decode(platform::CodePage::Gbk, std::string_view(bytes, 2));
  // A code that GBK cannot decode exactly yields nothing, so no replacement character reaches a
  // glyph source.
  if (!converted.exact()) return std::nullopt;
  return soleCodePoint(converted.text);
}

}  // namespace velmora::zxfont
