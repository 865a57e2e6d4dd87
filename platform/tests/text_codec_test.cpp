/*
 * Tests for the text codec: fixed byte forms for GBK and Big5 that must convert exactly both ways,
 * the simplified and traditional mappings, the single replacement rule for unconvertible input,
 * UTF-8 validation, and conversions run from several threads at once. Byte results are compared
 * through hex so that a failure prints the bytes on both sides.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using velmora::platform::CodePage;
using velmora::platform::ConvertedText;

namespace {

// Each byte becomes two upper-case hex digits and a space; the 4-byte buffer holds those three
// characters and the terminator.
std::string hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

// One fixed case: a code page, the UTF-8 text, and the exact bytes that page must hold for it.
struct Exact {
  CodePage page;
  const char* utf8;
  std::string bytes;
};

// Texts whose code page form is fixed byte for byte; each must also come
// back unchanged.
const std::vector<Exact> kExact = {
    {CodePage::Gbk, "", ""},
    {CodePage::Gbk, "Wang 01", "Wang 01"},
    {CodePage::Gbk, "张三", "\xD5\xC5\xC8\xFD"},
    {CodePage::Gbk, "考勤", "\xBF\xBC\xC7\xDA"},
    {CodePage::Gbk, "中文", "\xD6\xD0\xCE\xC4"},
    // Where code page 936 differs from plain GB2312 tables.
    {CodePage::Gbk, "€", "\x80"},
    {CodePage::Gbk, "·", "\xA1\xA4"},
    {CodePage::Gbk, "—", "\xA1\xAA"},
    {CodePage::Gbk, "―", "\xA8\x44"},
    {CodePage::Big5, "", ""},
    {CodePage::Big5, "Li 7", "Li 7"},
    {CodePage::Big5, "張三", "\xB1\x69\xA4\x54"},
    {CodePage::Big5, "中文", "\xA4\xA4\xA4\xE5"},
    {CodePage::Big5, "€", "\xA3\xE1"},
};

}  // namespace

TEST(TextCodec, CodePageTextsConvertExactlyBothWays) {
  for (const auto& c : kExact) {
    SCOPED_TRACE(c.utf8);
    const ConvertedText encoded = velmora::platform::encode(c.page, c.utf8);
    EXPECT_EQ(hex(encoded.text), hex(c.bytes));
    // exact() holds only when no replacement was counted, here for the encode and below for the
    // decode.
    EXPECT_TRUE(encoded.exact());
    const ConvertedText decoded = velmora::platform::decode(c.page, c.bytes);
    EXPECT_EQ(decoded.text, c.utf8);
    EXPECT_TRUE(decoded.exact());
  }
  // A zero byte in the middle passes through and is not taken as the end of the text, since the
  // length of 3 is given.
  EXPECT_EQ(velmora::platform::decode(CodePage::Gbk, std::string("a\0b", 3)).text, std::string("a\0b", 3));
}

TEST(TextCodec, SimplifiedAndTraditionalMapBothWays) {
  const std::vector<std::pair<const char*, const char*>> pairs = {
      {"张三", "張三"}, {"说话", "說話"}, {"台湾国家", "台灣國家"}, {"Li 中文", "Li 中文"}, {"", ""}};
  // Each pair maps both ways; Latin letters, characters with a single form and the empty text stay
  // as they are.
  for (const auto& [simplified, traditional] : pairs) {
    SCOPED_TRACE(simplified);
    EXPECT_EQ(velmora::platform::traditionalToSimplified(traditional).text, simplified);
    EXPECT_EQ(velmora::platform::simplifiedToTraditional(simplified).text, traditional);
  }
}

// One rule everywhere: each character without a form, and each invalid
// byte sequence, becomes one '?' and is counted; the rest is kept.
TEST(TextCodec, UnconvertibleInputBecomesOneCountedQuestionMarkEach) {
  using velmora::platform::decode;
  using velmora::platform::encode;
  struct Case {
    const char* what;
    // Each case wraps its call in a function so that encode, decode and the mappings share one
    // table.
    std::function<ConvertedText()> convert;
    std::string text;
    std::size_t replaced;
  };
  // Each expected result keeps the good parts and puts one '?' per bad unit: the overlong pair of
  // bytes counts as two, while a character beyond the BMP counts as one although it takes two
  // UTF-16 units.
  const std::vector<Case> cases = {
      {"hangul has no GBK form", [] { return encode(CodePage::Gbk, "A한B"); }, "A?B", 1},
      {"katakana middle dot has no GBK form", [] { return encode(CodePage::Gbk, "・"); }, "?", 1},
      {"a character beyond the BMP is one mark", [] { return encode(CodePage::Gbk, "张😀三"); },
       "\xD5\xC5?\xC8\xFD", 1},
      {"simplified characters have no Big5 form", [] { return encode(CodePage::Big5, "张三"); }, "?\xA4\x54", 1},
      {"ill-formed UTF-8", [] { return encode(CodePage::Gbk, "\xC3(x"); }, "?(x", 1},
      {"overlong UTF-8", [] { return encode(CodePage::Gbk, "\xC0\x80"); }, "??", 2},
      {"a GBK lead byte without its trail", [] { return decode(CodePage::Gbk, "\x81 x"); }, "? x", 1},
      {"a GBK lead byte at the end", [] { return decode(CodePage::Gbk, "A\xD5"); }, "A?", 1},
      {"a Big5 lead byte without its trail", [] { return decode(CodePage::Big5, "\xB1 \xB1\x69"); }, "? 張", 1},
      {"ill-formed UTF-8 in a simplified text",
       [] { return velmora::platform::simplifiedToTraditional("张\xFF"); }, "張?", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedText result = c.convert();
    EXPECT_EQ(hex(result.text), hex(c.text));
    EXPECT_EQ(result.replaced, c.replaced);
    // Any replacement must make exact() false.
    EXPECT_FALSE(result.exact());
  }

  EXPECT_TRUE(velmora::platform::isValidUtf8("张三 ok"));
  // Each is rejected: an overlong form, a surrogate, a code point past U+10FFFF, a cut-off
  // sequence, and the GBK bytes from the table above.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE5\xBC", "\xBF\xBC\xC7\xDA"}) {
    EXPECT_FALSE(velmora::platform::isValidUtf8(bad)) << hex(bad);
  }
}

// Each thread keeps its own converters: concurrent conversions neither mix
// their texts nor their counts.
TEST(TextCodec, ThreadsConvertConcurrently) {
  std::string utf8, gbk;
  // 2000 repeats give 4000 characters, and each hangul one has no GBK form, so every conversion
  // must report 2000 replacements with the matching '?' in the text.
  for (int i = 0; i < 2000; ++i) {
    utf8 += "张한";
    gbk += "\xD5\xC5?";
  }
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    // Each thread counts its mismatches in its own slot of wrong, so the counters need no lock.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const ConvertedText encoded = velmora::platform::encode(CodePage::Gbk, utf8);
        if (encoded.text != gbk || encoded.replaced != 2000) ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // All four threads made their 50 conversions each without a mismatch.
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
