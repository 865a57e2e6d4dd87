// The general method: the direction/marker table, its failure codes, and
// the control's reading and writing of its Variants.
#include <gtest/gtest.h>

#include <vector>

#include "automation/byte_packing.h"
#include "zxconv/conversions.h"
#include "zxconv/tests/template_builder.h"
#include "zxconv/zxconv_control.h"

namespace {

using namespace zxtest;
namespace zx = velmora::zxconv;
using velmora::automation::Int32Array;
using velmora::automation::Variant;

using Conversion = bool (*)(std::span<const std::uint8_t>, std::span<std::uint8_t>);

// A scrambled 1,836-byte input holding a plain template with its markers.
Bytes input(std::size_t size, std::uint8_t marker, std::size_t secondRecord) {
  // Byte 0 of the plain template is 1 and the rest zero; the record marker goes at byte 8, where
  // the first record starts.
  Bytes t = blank(size);
  t[8] = marker;
  // Zero means one record; Sh-sized inputs put a second marker at 410 and Arm at 408.
  if (secondRecord != 0) t[secondRecord] = marker;
  t[8 + 20] = 0x42;  // something for the conversion to carry
  // The padding to 1,836 bytes comes before scrambling, so the zero tail is scrambled too, as
  // convertGeneral always reads a full 1,836-byte span.
  t.resize(1836, 0);
  return scrambled(t);
}

// Marker 0x22 has no route: directions 1 and 2 answer -5, directions 3 and 4 answer -4, and
// direction 0 does nothing.
const Bytes kSh = input(1836, 0x20, 410), kArm = input(1412, 0x21, 408), kSh3 = input(884, 0x23, 0),
            kAr = input(1012, 0x30, 0), kOther = input(1836, 0x22, 410);

// The steps chained through the typed conversions, the rest zero.
Bytes through(const Bytes& in, std::initializer_list<Conversion> steps) {
  Bytes current = in;
  for (const Conversion step : steps) {
    // Each step writes into a fresh zeroed 1,836-byte buffer, so bytes a conversion leaves alone
    // come out zero.
    Bytes next(1836, 0);
    // A failing step is recorded but the chain goes on with whatever it wrote.
    EXPECT_TRUE(step(current, next));
    current = next;
  }
  return current;
}

struct Case {
  int direction;
  const Bytes* in;
  const char* name;
  std::int32_t code;
  // An empty route means the output is expected to stay untouched.
  std::vector<Conversion> route;  // empty: nothing done
};

TEST(GeneralMethod, DirectionAndMarkerChooseTheRoute) {
  const std::vector<Case> cases{
      {0, &kSh, "Sh", 0, {}},    {0, &kArm, "Arm", 0, {}},  {0, &kSh3, "Sh3", 0, {}},  {0, &kAr, "Ar", 0, {}},
      {0, &kOther, "other", 0, {}},
      {1, &kSh, "Sh", 0, {}},    {1, &kArm, "Arm", 0, {zx::armToSh}},  {1, &kSh3, "Sh3", 0, {zx::sh3ToSh}},
      {1, &kAr, "Ar", 0, {zx::arToArm, zx::armToSh}},  {1, &kOther, "other", -5, {}},
      {2, &kSh, "Sh", 0, {zx::shToArm}},  {2, &kArm, "Arm", 0, {}},  {2, &kSh3, "Sh3", 0, {zx::sh3ToSh, zx::shToArm}},
      {2, &kAr, "Ar", 0, {zx::arToArm}},  {2, &kOther, "other", -5, {}},
      {3, &kSh, "Sh", 0, {zx::shToArm}},  {3, &kArm, "Arm", 0, {}},  {3, &kSh3, "Sh3", 0, {zx::sh3ToSh, zx::shToArm}},
      {3, &kAr, "Ar", 0, {}},             {3, &kOther, "other", -4, {}},
      {4, &kSh, "Sh", 0, {}},    {4, &kArm, "Arm", 0, {zx::armToSh}},  {4, &kSh3, "Sh3", 0, {}},
      {4, &kAr, "Ar", 0, {zx::arToArm, zx::armToSh}},  {4, &kOther, "other", -4, {}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 1836> out;
    // The 0xA5 fill shows whether convertGeneral wrote anything at all.
    out.fill(0xA5);
    const auto result = zx::convertGeneral(std::span<const std::uint8_t, 1836>(c.in->data(), 1836), c.direction, out);
    EXPECT_EQ(result.code, c.code) << c.direction << " " << c.name;
    // The result says converted exactly when the table lists at least one step.
    EXPECT_EQ(result.converted, !c.route.empty()) << c.direction << " " << c.name;
    Bytes expected(1836, 0xA5);
    if (!c.route.empty()) {
      Bytes current = *c.in;
      // Each step goes through its own call, so the next step reads the whole 1,836-byte output of
      // the one before.
      for (const Conversion step : c.route) current = through(current, {step});
      expected = current;
    }
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected) << c.direction << " " << c.name;
  }
}

Bytes withPlain(const Bytes& scrambledIn, std::size_t at, std::uint8_t value) {
  // The byte is changed in the plain form and the template scrambled again, so the change survives
  // the link scrambling.
  Bytes t = plain(scrambledIn);
  t[at] = value;
  return scrambled(t);
}

TEST(GeneralMethod, AFailingStepAnswersItsCodeAndWritesNothing) {
  // The value 59 goes where each format keeps its minutia count (Sh and Sh3 byte 248, Arm and Ar
  // byte 11), one above the 58 slots. The value 58 at byte 252 is a first-list pair index one past
  // 57.
  const Bytes badSh = withPlain(kSh, 8 + 248, 59), badArm = withPlain(kArm, 8 + 11, 59),
              badSh3 = withPlain(kSh3, 8 + 248, 59), badAr = withPlain(kAr, 8 + 11, 59),
              // Ar whose pair list the Arm -> Sh step cannot read.
              badArPairs = withPlain(kAr, 8 + 252, 58);
  // One bad input answers a different code for each route, because the code comes from the step
  // that fails. Sh3, for example, gives -4 under direction 1, -3 under direction 2 and -2 under
  // direction 3.
  const std::vector<Case> cases{
      {1, &badArm, "Arm", -1, {}},   {1, &badSh3, "Sh3", -4, {}},  {1, &badAr, "Ar", -2, {}},
      {1, &badArPairs, "Ar pairs", -3, {}},
      {2, &badSh, "Sh", -1, {}},     {2, &badSh3, "Sh3", -3, {}},  {2, &badAr, "Ar", -2, {}},
      {3, &badSh, "Sh", -1, {}},     {3, &badSh3, "Sh3", -2, {}},
      {4, &badArm, "Arm", -1, {}},   {4, &badAr, "Ar", -2, {}},   {4, &badArPairs, "Ar pairs", -3, {}},
      // Directions outside 0-4.
      {5, &kSh, "Sh", zx::kGeneralBadDirection, {}},  {-1, &kArm, "Arm", zx::kGeneralBadDirection, {}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 1836> out;
    out.fill(0xA5);
    const auto result = zx::convertGeneral(std::span<const std::uint8_t, 1836>(c.in->data(), 1836), c.direction, out);
    EXPECT_EQ(result.code, c.code) << c.direction << " " << c.name;
    EXPECT_FALSE(result.converted);
    // A failure leaves every byte of the prefilled output as it was.
    EXPECT_EQ(Bytes(out.begin(), out.end()), Bytes(1836, 0xA5)) << c.direction << " " << c.name;
  }
}

TEST(GeneralMethod, ControlTakesAnIntegerArrayOfAtLeast1836BytesAndGives1836Elements) {
  zx::ZXCONVCtrl control;
  // A two-element array, so that any write by the control shows up as a changed value or size.
  const Variant untouched(Int32Array{7, 7});

  Variant out = untouched;
  EXPECT_EQ(control.ZxConvGeneral(1, 2, 3, Variant(velmora::automation::packBytes(kArm)), out, 1), 0);
  ASSERT_TRUE(out.holds<Int32Array>());
  // The output packs the converted bytes into an array of 1,836 elements.
  EXPECT_EQ(out.as<Int32Array>(), velmora::automation::packBytes(through(kArm, {zx::armToSh}), 1836));
  EXPECT_EQ(out.as<Int32Array>().size(), 1836u);

  // 459 elements hold the 1,836 bytes; one fewer does not.
  Int32Array exact = velmora::automation::packBytes(kSh);
  // The 1,836 bytes pack four to an element: 1,836 / 4 = 459.
  ASSERT_EQ(exact.size(), 459u);
  out = untouched;
  EXPECT_EQ(control.ZxConvGeneral(0, 0, 0, Variant(exact), out, 2), 0);
  EXPECT_EQ(out.as<Int32Array>().size(), 1836u);
  // With 458 elements there are 1,832 bytes, which is too few.
  exact.pop_back();
  for (const Variant& bad : {Variant(exact), Variant(), Variant(std::int32_t{5}), Variant("text")}) {
    out = untouched;
    EXPECT_EQ(control.ZxConvGeneral(0, 0, 0, bad, out, 2), zx::kGeneralBadArgument);
    EXPECT_EQ(out.as<Int32Array>(), untouched.as<Int32Array>());
  }
  // Nothing to do, or another direction: the output stays as it was.
  for (const std::int32_t direction : {0, 7}) {
    out = untouched;
    control.ZxConvGeneral(0, 0, 0, Variant(velmora::automation::packBytes(kArm)), out, direction);
    EXPECT_EQ(out.as<Int32Array>(), untouched.as<Int32Array>());
  }
}

}  // namespace
