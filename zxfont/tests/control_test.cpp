// The control over the Unifont source: UTF-8 in and out, one array element
// per block byte, unknown DeviceKinds, SetTextBitmap's reading of short and
// wrong arguments, and the preview.
#include <gtest/gtest.h>

#include <cstdlib>

#include "automation/byte_packing.h"
#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"
#include "zxfont/tests/unifont_rows.h"
#include "zxfont/zxfont_control.h"

namespace {

using namespace velmora::zxfont;
using velmora::automation::Int32Array;

std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

ZXFONTCtrl unifontControl() { return ZXFONTCtrl(unifontHexSource(kUnifontHex)); }

TEST(ZxfontControl, GetTextBitmapGivesOneElementPerByteOfTheGbkBlock) {
  auto control = unifontControl();
  Variant bitmap;
  ASSERT_TRUE(control.GetTextBitmap(201, "中A", bitmap));
  const auto& array = bitmap.as<Int32Array>();
  ASSERT_EQ(array.size(), 170u);
  const auto bytes = velmora::automation::unpackBytes(array, 170);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            std::vector<std::uint8_t>({0xD6, 0xD0, 'A', 0}));
  EXPECT_TRUE(std::all_of(array.begin() + 43, array.end(), [](auto v) { return v == 0; }));
  const auto expected = buildBlock(*deviceKindLayout(201), "\xD6\xD0" "A", *unifontHexSource(kUnifontHex));
  EXPECT_EQ(bytes, expected);

  // A character GBK lacks is sent as '?'.
  ASSERT_TRUE(control.GetTextBitmap(101, "A\xF0\x9F\x98\x80", bitmap));
  EXPECT_EQ(velmora::automation::unpackBytes(bitmap.as<Int32Array>(), 6)[5], '?');
}

// Without a source of its own the control draws with the process's one,
// Unifont when VELMORA_GLYPHS asks for it (each test has a process of its
// own, so the variable is read here first).
TEST(ZxfontControl, DefaultSourceFollowsVelmoraGlyphs) {
  ::setenv("VELMORA_GLYPHS", "unifont", 1);
  ZXFONTCtrl control;
  Variant bitmap;
  ASSERT_TRUE(control.GetTextBitmap(101, "Ag", bitmap));
  EXPECT_EQ(velmora::automation::unpackBytes(bitmap.as<Int32Array>(), 216),
            buildBlock(*deviceKindLayout(101), "Ag", *unifontHexSource(kUnifontHex)));
}

TEST(ZxfontControl, UnknownDeviceKindGivesNothing) {
  auto control = unifontControl();
  Variant bitmap(Int32Array{1, 2, 3});
  EXPECT_FALSE(control.GetTextBitmap(3, "A", bitmap));
  EXPECT_TRUE(bitmap.isEmpty());
  std::string text = "old";
  control.SetTextBitmap(3, text, Variant(Int32Array(216 / 4, 0x41414141)));
  EXPECT_EQ(text, "");
}

TEST(ZxfontControl, SetTextBitmapReadsWhatTheArrayHolds) {
  auto control = unifontControl();
  Variant bitmap;
  ASSERT_TRUE(control.GetTextBitmap(1, "公司名称", bitmap));
  std::string text;
  control.SetTextBitmap(1, text, bitmap);
  EXPECT_EQ(text, "公司名称");

  struct Case {
    std::int32_t kind;
    Variant argument;
    std::string text;
  };
  // 0x44434241 packs "ABCD".
  const Case cases[] = {
      {101, Variant(Int32Array{0, 0x44434241, 0x48474645}), "ABCDEFGH"},  // 12 bytes: the rest counts as zero
      {101, Variant(Int32Array{0}), ""},
      {201, Variant(Int32Array{0x44434241, 0x48474645, 0x4C4B4A49, 0x4F4E4D}), "ABCDEFGHIJ"},  // 10-byte field
      {2, Variant(Int32Array(20, 0x44434241)), repeated("ABCD", 12)},  // 48-byte field
      {101, Variant("text"), ""},
      {101, Variant(std::int32_t{7}), ""},
  };
  for (const auto& c : cases) {
    text = "old";
    control.SetTextBitmap(c.kind, text, c.argument);
    EXPECT_EQ(text, c.text) << c.kind;
  }
}

TEST(ZxfontControl, PreviewShowsTheLastImage) {
  auto control = unifontControl();
  std::vector<std::uint8_t> rgb(kPreviewBytes);
  ASSERT_TRUE(control.PaintPreview(rgb));
  const PreviewDots cleared = control.Preview();
  EXPECT_TRUE(std::all_of(cleared.columns.begin(), cleared.columns.end(), [](auto c) { return c == 0; }));

  Variant bitmap;
  ASSERT_TRUE(control.GetTextBitmap(201, "A", bitmap));
  const PreviewDots dots = control.Preview();
  EXPECT_EQ(dots.columns[0], 0x3F80);  // A's first column: rows 7-13
  EXPECT_EQ(dots.columns[1], 0x0260);
  ASSERT_TRUE(control.PaintPreview(rgb));

  auto pixel = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kPreviewWidth + static_cast<std::size_t>(x)) * 3;
    return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
  };
  const std::vector<int> red{255, 0, 0}, blue{0, 0, 160}, black{0, 0, 0}, white{255, 255, 255};
  EXPECT_EQ(pixel(0, 1), red);     // vertical line 0
  EXPECT_EQ(pixel(24, 1), red);    // line 8
  EXPECT_EQ(pixel(3, 1), blue);    // line 1
  EXPECT_EQ(pixel(1, 24), red);    // horizontal line 8, between the bands
  EXPECT_EQ(pixel(1, 27), blue);
  EXPECT_EQ(pixel(1, 7 * 3 + 1), black);  // column 0, row 7: set
  EXPECT_EQ(pixel(2, 7 * 3 + 2), black);
  EXPECT_EQ(pixel(1, 6 * 3 + 1), white);  // column 0, row 6: clear
  EXPECT_EQ(pixel(335, 47), white);        // the last dot, clear

  std::vector<std::uint8_t> small(kPreviewBytes - 1, 7);
  EXPECT_FALSE(control.PaintPreview(small));
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](auto b) { return b == 7; }));
}

}  // namespace
