// The six conversions, byte-exact against templates written field by field,
// with expected outputs worked out by hand from the format rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zxconv/conversions.h"
#include "zxconv/tests/template_builder.h"

namespace {

using namespace zxtest;
namespace zx = velmora::zxconv;

using Conversion = std::function<bool(std::span<const std::uint8_t>, std::span<std::uint8_t>)>;

constexpr std::uint8_t kUntouched = 0xA5;

// The conversion over the scrambled input; the plain output, or nothing
// when refused (the output checked untouched then).
std::optional<Bytes> convert(const Conversion& c, const Bytes& plainIn, std::size_t outSize) {
  const Bytes in = scrambled(plainIn);
  Bytes out(outSize, kUntouched);
  if (!c(in, out)) {
    EXPECT_EQ(out, Bytes(outSize, kUntouched)) << "a refused template wrote output";
    return std::nullopt;
  }
  return plain(out);
}

// Input header bytes 1-7 that the output must not carry.
void junkHeader(Bytes& t) {
  for (std::size_t i = 1; i < 8; ++i) t[i] = 0x99;
}

// One counted minutia at (100, 100): the cells right of x = 100 are inside,
// so in each row columns 0-12 are outside: bytes FF 1F 00 00 per row.
std::array<std::uint8_t, 128> onePointMask() {
  std::array<std::uint8_t, 128> mask{};
  for (std::size_t t = 0; t < 128; ++t) mask[t] = t % 4 == 0 ? 0xFF : t % 4 == 1 ? 0x1F : 0x00;
  return mask;
}

TEST(ShToArm, RecordsReLaidWithRegionMasksAndTheSpectrumReduced) {
  Record first = carrying(0x20, 0x10);
  first.count = 1;
  first.coreX = 120, first.coreY = 130, first.coreDirection = 40;
  first.slots[0] = {100, 100, 7, 0x0D};
  first.slots[5] = {1, 2, 3, 4};  // past the count: carried as it is
  first.first = {1, 2}, first.second = {2, 3};
  first.relation.fill(0x5C);  // not part of the Arm record
  Record second = carrying(0x20, 0x40);  // no minutiae
  Bytes sh = blank(1836);
  junkHeader(sh);
  putSh(sh, 8, first);
  putSh(sh, 410, second);
  sh[812 + 128] = 0x11;            // chunk 0 M2[0][0]
  sh[812 + 3 * 256 + 5] = 0x22;    // chunk 3 M1[0][5]
  sh[812 + 2 * 256 + 64] = 0x33;   // chunk 2 M1[4][0]
  sh[812 + 256 + 35] = 0x44;       // chunk 1 M1[2][3]: not kept

  Bytes expected = blank(1412);
  first.marker = second.marker = 0x21;
  first.mask = onePointMask();
  second.mask.fill(0xFF);
  putArm(expected, 8, first);
  putArm(expected, 408, second);
  expected[808 + 0] = 0x11;
  expected[808 + 3 * 151 + 128 + 5] = 0x22;
  expected[808 + 2 * 151 + 143 + 4] = 0x33;
  EXPECT_EQ(convert(zx::shToArm, sh, 1412), expected);
}

TEST(ArmToSh, RecordsReLaidWithRelationTablesAndTheBlockExpanded) {
  Record first = carrying(0x21, 0x10);
  first.coreX = 100, first.coreY = 100, first.coreDirection = 10;
  first.count = 2;
  first.slots[0] = {100, 50, 3, 1};
  first.slots[1] = {150, 100, 5, 1};
  first.first = {0, 0, 7}, first.second = {1, 0, 7};  // the third pair is past the end
  first.mask.fill(0x3E);                       // not part of the Sh record
  Record second = carrying(0x21, 0x40);
  second.first = {0, 1}, second.second = {0, 1};  // the list is empty
  Bytes arm = blank(1412);
  junkHeader(arm);
  putArm(arm, 8, first);
  putArm(arm, 408, second);
  arm[808 + 17] = 0x05;             // chunk 0 M2[1][1]
  arm[808 + 3 * 151 + 130] = 0x66;  // chunk 3 M1[0][2]
  arm[808 + 151 + 150] = 0x77;      // chunk 1 M1[7][0]

  Bytes expected = blank(1836);
  first.marker = second.marker = 0x20;
  // Pair (0, 1) about the core (100, 100): rows 0-12, column 0.
  const int rows[13] = {50, 50, 5, 27, 54, 246, 64, 0, 192, 70, 224, 9, 23};
  for (std::size_t r = 0; r < 13; ++r) first.relation[10 * r] = static_cast<std::uint8_t>(rows[r]);
  putSh(expected, 8, first);
  putSh(expected, 410, second);
  expected[812 + 128 + 17] = 0x05;
  expected[812 + 16 * 7 + 15] = 0xFB;  // its negated mirror
  expected[812 + 3 * 256 + 2] = 0x66;
  expected[812 + 256 + 16 * 7] = 0x77;
  EXPECT_EQ(convert(zx::armToSh, arm, 1836), expected);
}

// Slots for the filters: type 18 (18 & ~7 = 16) counted -> record 1 only;
// type 9 counted -> both; an empty slot -> neither; past the count type 9
// -> record 2 only, type 3 (0) and 23 (16) -> neither, 0xFF -> record 2 as 7.
Record filterRecord(std::uint8_t marker) {
  Record r = carrying(marker, 0x20);
  r.count = 4;
  r.coreX = 90, r.coreY = 91, r.coreDirection = 92;
  r.slots[0] = {10, 11, 12, 18};
  r.slots[1] = {20, 21, 22, 9};
  r.slots[2] = {0, 31, 32, 9};
  r.slots[3] = {40, 41, 42, 9};
  r.slots[5] = {50, 51, 52, 9};
  r.slots[6] = {60, 61, 62, 3};
  r.slots[7] = {70, 71, 72, 23};
  r.slots[57] = {80, 81, 82, 0xFF};
  return r;
}

void expectFiltered(Record& first, Record& second) {
  first.slots = {};
  first.slots[0] = {10, 11, 12, 2};
  first.slots[1] = {20, 21, 22, 1};
  first.slots[2] = {40, 41, 42, 1};
  first.count = 3;
  second.slots = {};
  second.slots[0] = {20, 21, 22, 1};
  second.slots[1] = {40, 41, 42, 1};
  second.slots[2] = {50, 51, 52, 1};
  second.slots[3] = {80, 81, 82, 7};
  second.count = 4;
}

TEST(ArToArm, RecordOneFromTheCountedSlotsRecordTwoFilteredByType) {
  Record ar = filterRecord(0x30);
  for (std::size_t i = 0; i < 128; ++i) ar.mask[i] = static_cast<std::uint8_t>(i * 5);
  ar.first = {0, 1}, ar.second = {1, 0};
  Bytes in = blank(1012);
  junkHeader(in);
  putArm(in, 8, ar);
  for (std::size_t i = 0; i < 604; ++i) in[408 + i] = static_cast<std::uint8_t>(i * 7 + 1);

  Record first = ar, second = ar;
  first.marker = second.marker = 0x21;
  expectFiltered(first, second);
  Bytes expected = blank(1412);
  putArm(expected, 8, first);
  putArm(expected, 408, second);
  std::copy_n(in.begin() + 408, 604, expected.begin() + 808);
  EXPECT_EQ(convert(zx::arToArm, in, 1412), expected);
}

TEST(Sh3ToSh, RecordsFilteredAsFromArWithRelationTablesAndTheBlockExpanded) {
  Record sh3 = filterRecord(0x23);
  sh3.coreX = 0;  // no core: rows 0-8 zero
  sh3.slots[0].x = 100, sh3.slots[0].y = 50, sh3.slots[0].type = 9;
  sh3.slots[1].x = 150, sh3.slots[1].y = 100;
  sh3.slots[0].direction = 3, sh3.slots[1].direction = 5;
  sh3.first = {0}, sh3.second = {1};
  Bytes in = blank(884);
  junkHeader(in);
  putShFields(in, 8, sh3);
  in[280 + 17] = 0x05;  // chunk 0 M2[1][1]

  Record first = sh3, second = sh3;
  first.marker = second.marker = 0x20;
  expectFiltered(first, second);
  first.slots[0] = second.slots[0] = {100, 50, 3, 1};
  second.slots[1] = {150, 100, 5, 1};
  first.slots[1] = {150, 100, 5, 1};
  first.slots[2] = {40, 41, 42, 1};
  second.slots[2] = {40, 41, 42, 1};
  second.slots[3] = {50, 51, 52, 1};
  second.slots[4] = {80, 81, 82, 7};
  first.count = 3;
  second.count = 5;
  // Pair (0, 1): from (100, 50) to (150, 100), 70 units at 224.
  for (Record* r : {&first, &second}) {
    r->relation[90] = 70;
    r->relation[100] = 224;
    r->relation[110] = (12 - 3) & 31;
    r->relation[120] = (28 - 5) & 31;
  }
  Bytes expected = blank(1836);
  putSh(expected, 8, first);
  putSh(expected, 410, second);
  expected[812 + 128 + 17] = 0x05;
  expected[812 + 16 * 7 + 15] = 0xFB;
  EXPECT_EQ(convert(zx::sh3ToSh, in, 1836), expected);
}

Bytes armPair(std::uint8_t seed) {
  Bytes arm = blank(1412);
  for (std::size_t r = 0; r < 2; ++r) {
    Record rec = carrying(0x21, static_cast<std::uint8_t>(seed + 0x30 * r));
    rec.count = 2;
    rec.coreX = 1, rec.coreY = 2, rec.coreDirection = 3;
    rec.slots[0] = {9, 9, 9, 9};
    rec.slots[40] = {7, 7, 7, 7};
    rec.first = {4}, rec.second = {5};
    for (std::size_t i = 0; i < 128; ++i) rec.mask[i] = static_cast<std::uint8_t>(i + r);
    putArm(arm, 8 + 400 * r, rec);
  }
  return arm;
}

TEST(ArmToKrn7, IdentityTextInFrontRecordsReLaidWithByteOneZeroAndTheBlockAveraged) {
  Bytes arm = armPair(0x10);
  arm[808 + 2 * 151 + 17] = 0x30;        // chunk 2 M2[1][1]: back as itself
  arm[808 + 2 * 151 + 4] = 0x12;         // M2[0][4]
  arm[808 + 2 * 151 + 128 + 1] = 0x55;   // M1[0][1]: not kept
  arm[808 + 2 * 151 + 32] = 0x66;        // M2[2][0]: column 0 is zero

  Bytes expected(1932, 0);
  const std::string id = "ID-0042";
  std::copy(id.begin(), id.end(), expected.begin());
  for (std::size_t r = 0; r < 2; ++r) {
    Record rec = carrying(0x56, static_cast<std::uint8_t>(0x10 + 0x30 * r));
    rec.carried[0] = 0;
    rec.count = 2;
    rec.coreX = 1, rec.coreY = 2, rec.coreDirection = 3;
    rec.slots[0] = {9, 9, 9, 9};
    rec.slots[40] = {7, 7, 7, 7};
    rec.first = {4}, rec.second = {5};
    for (std::size_t i = 0; i < 128; ++i) rec.mask[i] = static_cast<std::uint8_t>(i + r);
    putKrn7(expected, 32 + 400 * r, rec);
  }
  expected[1232 + 2 * 128 + 17] = 0x30;
  expected[1232 + 2 * 128 + 4] = 0x12;
  EXPECT_EQ(convert([&](auto in, auto out) { return zx::armToKrn7(id, in, out); }, arm, 1932), expected);

  // Only the first 32 bytes, and nothing after a zero byte.
  const std::string longId(40, 'Z');
  const auto longOut = convert([&](auto in, auto out) { return zx::armToKrn7(longId, in, out); }, arm, 1932);
  ASSERT_TRUE(longOut);
  EXPECT_EQ(std::string(longOut->begin(), longOut->begin() + 33), std::string(32, 'Z') + 'V');  // the first record's marker follows
  const auto cut = convert([](auto in, auto out) { return zx::armToKrn7(std::string_view("AB\0CD", 5), in, out); },
                           arm, 1932);
  ASSERT_TRUE(cut);
  EXPECT_EQ(Bytes(cut->begin(), cut->begin() + 5), (Bytes{'A', 'B', 0, 0, 0}));
}

TEST(Krn7ToArm, RecordsBackWithByteOneZeroAndTheBlockThroughTheSpectrum) {
  Bytes krn7(1932, 0);
  for (std::size_t i = 0; i < 32; ++i) krn7[i] = 'Q';
  for (std::size_t r = 0; r < 2; ++r) {
    Record rec = carrying(0x56, static_cast<std::uint8_t>(0x10 + 0x30 * r));
    rec.carried[0] = 0x77;
    rec.count = 2;
    rec.slots[3] = {5, 6, 7, 8};
    rec.first = {1}, rec.second = {2};
    rec.mask.fill(static_cast<std::uint8_t>(0xC0 + r));
    putKrn7(krn7, 32 + 400 * r, rec);
  }
  krn7[1232 + 128 + 17] = 0x30;  // chunk 1 P[1][1]
  krn7[1232 + 128 + 5] = 0x12;   // P[0][5]
  krn7[1232 + 128 + 32] = 0x99;  // P[2][0]: a spectrum byte of M2 like the rest

  Bytes expected = blank(1412);
  for (std::size_t r = 0; r < 2; ++r) {
    Record rec = carrying(0x21, static_cast<std::uint8_t>(0x10 + 0x30 * r));
    rec.carried[0] = 0;
    rec.count = 2;
    rec.slots[3] = {5, 6, 7, 8};
    rec.first = {1}, rec.second = {2};
    rec.mask.fill(static_cast<std::uint8_t>(0xC0 + r));
    putArm(expected, 8 + 400 * r, rec);
  }
  expected[808 + 151 + 17] = 0x30;
  expected[808 + 151 + 5] = 0x12;
  expected[808 + 151 + 32] = 0x99;
  EXPECT_EQ(convert(zx::krn7ToArm, krn7, 1412), expected);
}

// A plain template of `size` bytes with `marker` at each of `offsets`.
Bytes marked(std::size_t size, std::uint8_t marker, std::initializer_list<std::size_t> offsets) {
  Bytes t = blank(size);
  for (const auto at : offsets) t[at] = marker;
  return t;
}

struct Named {
  const char* name;
  Conversion convert;
  std::size_t inSize, outSize;
};

const Named kConversions[] = {
    {"Sh->Arm", zx::shToArm, 1836, 1412},
    {"Arm->Sh", zx::armToSh, 1412, 1836},
    {"Ar->Arm", zx::arToArm, 1012, 1412},
    {"Arm->KRN7", [](auto in, auto out) { return zx::armToKrn7("X", in, out); }, 1412, 1932},
    {"KRN7->Arm", zx::krn7ToArm, 1932, 1412},
    {"Sh3->Sh", zx::sh3ToSh, 884, 1836},
};

// Every format's template with its own markers.
const std::pair<const char*, Bytes> kTemplates[] = {
    {"Sh", marked(1836, 0x20, {8, 410})},   {"Arm", marked(1412, 0x21, {8, 408})},
    {"Ar", marked(1012, 0x30, {8})},        {"Sh3", marked(884, 0x23, {8})},
    {"KRN7", marked(1932, 0x56, {32, 432})},
};
const char* const kAccepts[] = {"Sh", "Arm", "Ar", "Arm", "KRN7", "Sh3"};

TEST(Conversions, OnlyTheirOwnFormatIsConvertedAtItsOwnLength) {
  for (std::size_t c = 0; c < std::size(kConversions); ++c) {
    const Named& conv = kConversions[c];
    for (const auto& [format, t] : kTemplates) {
      // At its own length (shorter ones are not read past: the span ends
      // there), and padded to the conversion's length.
      Bytes padded = t;
      padded.resize(std::max(t.size(), conv.inSize), 0);
      const bool own = std::string(format) == kAccepts[c];
      EXPECT_EQ(convert(conv.convert, t, conv.outSize).has_value(), own) << conv.name << " on " << format;
      EXPECT_EQ(convert(conv.convert, padded, conv.outSize).has_value(), own) << conv.name << " on padded " << format;
    }
  }
}

TEST(Conversions, ShortBuffersAndASecondWrongMarkerAreRefused) {
  for (std::size_t c = 0; c < std::size(kConversions); ++c) {
    const Named& conv = kConversions[c];
    const Bytes& own = std::find_if(std::begin(kTemplates), std::end(kTemplates), [&](const auto& t) {
                         return std::string(t.first) == kAccepts[c];
                       })->second;
    Bytes shortIn = own;
    shortIn.pop_back();
    EXPECT_FALSE(convert(conv.convert, shortIn, conv.outSize)) << conv.name;
    EXPECT_FALSE(convert(conv.convert, own, conv.outSize - 1)) << conv.name;
    EXPECT_TRUE(convert(conv.convert, own, conv.outSize + 4)) << conv.name;
  }
  // Both KRN7 conversions check both records' markers.
  EXPECT_FALSE(convert(kConversions[3].convert, marked(1412, 0x21, {8}), 1932));
  EXPECT_FALSE(convert(zx::krn7ToArm, marked(1932, 0x56, {32}), 1412));
}

TEST(Conversions, LongerOutputKeepsItsBytesPastTheFormat) {
  const Bytes in = scrambled(marked(1412, 0x21, {8, 408}));
  Bytes out(1836 + 8, kUntouched);
  ASSERT_TRUE(zx::armToSh(in, out));
  EXPECT_EQ(Bytes(out.begin() + 1836, out.end()), Bytes(8, kUntouched));
}

// Counts above 58 and listed pair indices above 57 are refused wherever
// they are read; the output is untouched (checked in convert()).
TEST(Conversions, UnreadableTemplatesAreRefused) {
  struct Case {
    const char* what;
    std::size_t conversion;
    Bytes in;
  };
  std::vector<Case> cases;
  auto with = [](Bytes t, std::size_t at, std::uint8_t v) {
    t[at] = v;
    return t;
  };
  const Bytes sh = marked(1836, 0x20, {8, 410}), arm = marked(1412, 0x21, {8, 408});
  cases.push_back({"Sh count 59 in record 2", 0, with(sh, 410 + 248, 59)});
  cases.push_back({"Arm count 59", 1, with(arm, 8 + 11, 59)});
  cases.push_back({"Arm pair index 58 in record 2", 1, with(arm, 408 + 262, 58)});
  cases.push_back({"Ar count 59", 2, with(marked(1012, 0x30, {8}), 8 + 11, 59)});
  cases.push_back({"Sh3 count 200", 5, with(marked(884, 0x23, {8}), 8 + 248, 200)});
  cases.push_back({"Sh3 pair index 255", 5, with(marked(884, 0x23, {8}), 8 + 252, 255)});
  for (const auto& c : cases)
    EXPECT_FALSE(convert(kConversions[c.conversion].convert, c.in, kConversions[c.conversion].outSize)) << c.what;
  // The largest readable values are converted.
  EXPECT_TRUE(convert(zx::armToSh, with(with(arm, 8 + 11, 58), 8 + 252, 57), 1836));
  EXPECT_TRUE(convert(zx::arToArm, with(marked(1012, 0x30, {8}), 8 + 11, 58), 1412));
}

}  // namespace
