// The characters of a GBK text as the renderer walks it: a byte below 0x80
// is one character, a byte of 0x80 or above and the byte after it form one
// two-byte character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zxfont/glyph_source.h"

namespace velmora::zxfont {

struct TextChar {
  std::uint16_t code = 0;  // the byte, or lead byte x 256 + trail byte
  CharWidth width = CharWidth::single;

  bool operator==(const TextChar&) const = default;
};

// The characters of the first `byteLimit` bytes of `gbk`, up to its first
// zero byte. A lead byte whose second half is missing (the text ends, a
// zero byte follows, or the limit falls between them) is dropped.
std::vector<TextChar> walkText(std::string_view gbk, std::size_t byteLimit);

// The Unicode character a source is asked for; nothing when the code page
// has no character for the code.
std::optional<char32_t> unicodeOf(TextChar c);

}  // namespace velmora::zxfont
