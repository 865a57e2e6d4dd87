/*
 * Converts display text between GBK and Big5 by decoding to UTF-8, mapping between simplified and
 * traditional characters, and re-encoding. It also reads the PC's code page from the environment's
 * locale. Finally it computes CRC-16 over raw bytes and checks hex texts whose last four
 * characters carry that CRC.
 */
#include "pellowif/code_pages.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdio>
#include <vector>

#include "pellowif/hex.h"
#include "platform/text_codec.h"

namespace pellowif::code_pages {

namespace plat = velmora::platform;

namespace {

std::string convert(std::string_view text, plat::CodePage from, plat::CodePage to, bool toTraditional) {
  const auto utf8 = plat::decode(from, text);
  const auto mapped = toTraditional ? plat::simplifiedToTraditional(utf8.text) : plat::traditionalToSimplified(utf8.text);
  std::string out = plat::encode(to, mapped.text).text;
  // Both pages write a Chinese character in two bytes and the rest in one;
  // the bound holds whatever the converters do.
  if (out.size() > text.size()) out.resize(text.size());
  return out;
}

}  // namespace

std::string gbToBig5(std::string_view gb) { return convert(gb, plat::CodePage::Gbk, plat::CodePage::Big5, true); }

std::string big5ToGb(std::string_view big5) {
  return convert(big5, plat::CodePage::Big5, plat::CodePage::Gbk, false);
}

int systemCodePage() {
  // An empty locale name takes LC_CTYPE from the environment; if no locale can be built, the
  // English page is assumed.
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return kEnglish;
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  // The codeset string belongs to the locale object, so it is only read before freelocale releases
  // both.
  int page = kEnglish;
  if (codeset != nullptr) {
    if (::strcasecmp(codeset, "GBK") == 0 || ::strcasecmp(codeset, "GB18030") == 0 ||
        ::strcasecmp(codeset, "GB2312") == 0) {
      page = kSimplified;
    } else if (::strncasecmp(codeset, "BIG5", 4) == 0) {
      page = kTraditional;
    }
  }
  ::freelocale(locale);
  return page;
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint16_t kTable[16] = {0x0000, 0x1021, 0x2042, 0x3063, 0x4084, 0x50A5, 0x60C6, 0x70E7,
                                               0x8108, 0x9129, 0xA14A, 0xB16B, 0xC18C, 0xD1AD, 0xE1CE, 0xF1EF};
  std::uint16_t crc = 0;
  // Each byte is folded in four bits at a time, high nibble first; the index is the top four CRC
  // bits XORed with the nibble.
  for (std::uint8_t b : bytes) {
    crc = static_cast<std::uint16_t>((crc << 4) ^ kTable[(crc >> 12) ^ (b >> 4)]);
    crc = static_cast<std::uint16_t>((crc << 4) ^ kTable[(crc >> 12) ^ (b & 0x0F)]);
  }
  return crc;
}

bool checkCrc16(std::string_view text) {
  // Texts too short to hold the four CRC characters always fail.
  if (text.size() < 4) return false;
  const std::string_view digits = text.substr(0, text.size() - 4);
  std::vector<std::uint8_t> bytes;
  // The digits are taken in pairs, so an odd trailing digit is skipped; any non-hex pair fails the
  // whole check.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    const auto value = hex::parseByte(digits.substr(i, 2));
    if (!value) return false;
    bytes.push_back(*value);
  }
  char expected[5];
  // "%.4x" gives four zero-padded lower-case digits, so an upper-case CRC in the text never
  // matches.
  std::snprintf(expected, sizeof expected, "%.4x", crc16(bytes));
  return text.substr(text.size() - 4) == expected;
}

}  // namespace pellowif::code_pages
