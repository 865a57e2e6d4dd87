// Automation dates, byte packing and the variant.
#include <gtest/gtest.h>

#include "automation/automation_date.h"
#include "automation/byte_packing.h"
#include "automation/enum_variant.h"
#include "automation/variant.h"

using namespace velmora::automation;

namespace {

// One row: the parts and the days since 1899-12-30 that encode them, whole days giving the date
// and the fraction the time. 1900-01-01 is two days after that epoch, hence 2.0.
struct DateCase {
  DateTimeParts parts;
  double days;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  const DateTimeParts& p = c.parts;
  *os << p.year << '-' << p.month << '-' << p.day << ' ' << p.hour << ':' << p.minute << ':'
      << p.second << '.' << p.millisecond;
}

class AutomationDateTable : public testing::TestWithParam<DateCase> {};

// Checks parts to days and back, and also decodes the table's days directly.
TEST_P(AutomationDateTable, EncodesAndDecodes) {
  const DateCase& c = GetParam();
  const auto date = AutomationDate::fromParts(c.parts);
  ASSERT_TRUE(date.has_value());
  EXPECT_NEAR(date->days(), c.days, 1e-9);
  EXPECT_EQ(date->parts(), c.parts);
  EXPECT_EQ(AutomationDate(c.days).parts(), c.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, AutomationDateTable,
    testing::Values(DateCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0},
                    DateCase{{1900, 1, 1, 0, 0, 0, 0}, 2.0},
                    DateCase{{2007, 4, 18, 8, 5, 0, 0}, 39190.0 + (8 * 60 + 5) / 1440.0},
                    DateCase{{2000, 2, 29, 23, 59, 59, 0}, 36585.0 + 86399 / 86400.0},
                    // Before the epoch the fraction still counts forward.
                    DateCase{{1899, 12, 29, 6, 0, 0, 0}, -1.25},
                    DateCase{{1, 1, 1, 12, 0, 0, 0}, -693593.5},
                    DateCase{{9999, 12, 31, 23, 59, 59, 999}, 2958465.0 + 86399999 / 86400000.0}));

// Each row breaks one rule. 2007 and 1900 are not leap years (1900 is a century year not divisible
// by 400), April has 30 days, months run 1 to 12 and the year starts at 1. Hour, minute, second
// and millisecond must stay below 24, 60, 60 and 1000.
TEST(AutomationDate, RefusesPartsOutOfRange) {
  const DateTimeParts bad[] = {
      {2007, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2007, 4, 31, 0, 0, 0, 0},
      {2007, 13, 1, 0, 0, 0, 0}, {2007, 0, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},
      {2007, 1, 1, 24, 0, 0, 0}, {2007, 1, 1, 0, 60, 0, 0}, {2007, 1, 1, 0, 0, 60, 0},
      {2007, 1, 1, 0, 0, 0, 1000}};
  for (const auto& parts : bad) {
    EXPECT_FALSE(AutomationDate::fromParts(parts).has_value())
        << parts.year << '-' << parts.month << '-' << parts.day << ' ' << parts.hour << ':'
        << parts.minute << ':' << parts.second << '.' << parts.millisecond;
  }
}

// 0.9999999999 days is under a millisecond short of a day, so rounding to the millisecond gives
// the next midnight, 1899-12-31. For -1.9999999999, the forward fraction of day -1 rounds up into
// 1899-12-30.
TEST(AutomationDate, RoundingCarriesIntoTheNextDay) {
  EXPECT_EQ(AutomationDate(0.9999999999).parts(), (DateTimeParts{1899, 12, 31, 0, 0, 0, 0}));
  EXPECT_EQ(AutomationDate(-1.9999999999).parts(), (DateTimeParts{1899, 12, 30, 0, 0, 0, 0}));
}

// Input bytes, the minimum element count, and the expected packed array.
struct PackCase {
  std::vector<std::uint8_t> bytes;
  std::size_t minElements;
  Int32Array packed;
};

void PrintTo(const PackCase& c, std::ostream* os) {
  *os << "bytes";
  // std::hex stays set on the stream, hence std::dec before the count.
  for (std::uint8_t b : c.bytes) *os << ' ' << std::hex << int{b};
  *os << " into " << std::dec << c.packed.size();
}

class BytePackingTable : public testing::TestWithParam<PackCase> {};

// Unpacking to the original byte count drops zero padding, turning {0xCDAB, 0, 0} back into AB CD.
TEST_P(BytePackingTable, PacksLittleEndianAndBack) {
  const PackCase& c = GetParam();
  EXPECT_EQ(packBytes(c.bytes, c.minElements), c.packed);
  EXPECT_EQ(unpackBytes(c.packed, c.bytes.size()), c.bytes);
}

// Each 32-bit element is filled from its lowest byte: 01 02 03 04 05 becomes 0x04030201 and 0x05,
// with the short last element padded with zeros. Four FF bytes give -1, and 00 00 00 80 gives the
// lowest int32.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BytePackingTable,
    testing::Values(PackCase{{}, 0, {}}, PackCase{{0x01}, 0, {0x01}},
                    PackCase{{0x01, 0x02, 0x03, 0x04, 0x05}, 0, {0x04030201, 0x05}},
                    PackCase{{0xFF, 0xFF, 0xFF, 0xFF}, 0, {-1}},
                    PackCase{{0x00, 0x00, 0x00, 0x80}, 0, {INT32_MIN}},
                    PackCase{{0xAB, 0xCD}, 3, {0xCDAB, 0, 0}}));

TEST(BytePacking, UnpackStopsAtTheShorterOfArrayAndLimit) {
  const Int32Array array{0x04030201, 0x08070605};
  EXPECT_EQ(unpackBytes(array, 3), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(unpackBytes(array, 100), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// An object without the IEnumVariant interface, so asking for that interface must give null.
class Unrelated : public AutomationObject {};

TEST(Variant, HoldsEachKindAndRefusesTheWrongOne) {
  EXPECT_TRUE(Variant().isEmpty());
  EXPECT_EQ(Variant("text").as<std::string>(), "text");  // a literal is text, not a flag
  EXPECT_EQ(Variant(std::int32_t{7}).as<std::int32_t>(), 7);
  EXPECT_EQ(Variant(std::int64_t{1} << 40).as<std::int64_t>(), std::int64_t{1} << 40);
  EXPECT_EQ(Variant(Int32Array{1, 2}).as<Int32Array>(), (Int32Array{1, 2}));
  // A flag is not an integer: as<int32_t> on a bool throws instead of converting.
  EXPECT_THROW(Variant(true).as<std::int32_t>(), AutomationError);
  EXPECT_THROW(Variant().as<std::string>(), AutomationError);
}

TEST(Variant, HandsOutObjectsByInterface) {
  auto object = std::make_shared<Unrelated>();
  const Variant v(object);
  EXPECT_EQ(v.object<AutomationObject>(), object);
  EXPECT_EQ(v.object<IEnumVariant>(), nullptr);
  EXPECT_EQ(Variant(std::int32_t{1}).object<AutomationObject>(), nullptr);
}

}  // namespace
