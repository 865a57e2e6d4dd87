// Chinese text as terminals and their files hold it: the double-byte code
// pages 936 (GBK, simplified) and 950 (Big5, traditional), and the mapping
// between simplified and traditional characters. Unicode text is UTF-8.
//
// Unconvertible input, one rule for every conversion here:
//   - a character the target code page has no form for, and
//   - a byte sequence that is not valid in the source (a stray byte, a lead
//     byte without its trail, ill-formed UTF-8)
// each become one '?' in the output and are counted in `replaced`. Nothing
// is dropped silently and nothing throws for bad input: a caller that must
// not pass on a changed text (a name for a terminal) checks `exact()`, the
// others take `text` as it is.
//
// Thread-safe: each thread opens its converters once and keeps them.
// std::runtime_error only when the ICU data lacks a converter (a broken
// installation); std::length_error for texts of 2 GiB or more.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::platform {

enum class CodePage {
  Gbk,   // 936: simplified Chinese, with 0x80 as the euro sign
  Big5,  // 950: traditional Chinese
};

struct ConvertedText {
  std::string text;
  std::size_t replaced = 0;  // characters or byte sequences given as '?'

  bool exact() const { return replaced == 0; }
};

// UTF-8 to the code page.
ConvertedText encode(CodePage page, std::string_view utf8);
// The code page to UTF-8.
ConvertedText decode(CodePage page, std::string_view bytes);

// UTF-8 to UTF-8; characters with no other form stay as they are.
ConvertedText traditionalToSimplified(std::string_view utf8);
ConvertedText simplifiedToTraditional(std::string_view utf8);

// Well-formed UTF-8: no overlong forms, surrogates or code points past
// U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace velmora::platform
