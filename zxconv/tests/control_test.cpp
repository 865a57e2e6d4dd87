// The control's typed members, each on its own format, and conversions on
// several threads at once.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "zxconv/tests/template_builder.h"
#include "zxconv/zxconv_control.h"

namespace {

using namespace zxtest;
namespace zx = velmora::zxconv;

// The markers go into the plain bytes before scrambling, so outputs are checked through plain().
Bytes scrambledTemplate(std::size_t size, std::uint8_t marker, std::initializer_list<std::size_t> at) {
  Bytes t = blank(size);
  for (const auto offset : at) t[offset] = marker;
  return scrambled(t);
}

// One typed member under test. call wraps it, in is a scrambled template of its own format, and
// the plain output must carry outMarker at outMarkerAt.
struct Member {
  const char* name;
  std::function<bool(zx::DZXCONV&, std::span<const std::uint8_t>, std::span<std::uint8_t>)> call;
  Bytes in;
  std::size_t outSize;
  std::uint8_t outMarker;
  std::size_t outMarkerAt;
};

TEST(ZxconvControl, EachTypedMemberConvertsItsOwnFormat) {
  const Member members[] = {
      {"ZxConvShToArm", [](auto& c, auto in, auto out) { return c.ZxConvShToArm(1, 1, 0, in, out); },
       scrambledTemplate(1836, 0x20, {8}), 1412, 0x21, 8},
      {"ZxConvArmToSh", [](auto& c, auto in, auto out) { return c.ZxConvArmToSh(1, 1, 0, in, out); },
       scrambledTemplate(1412, 0x21, {8}), 1836, 0x20, 8},
      {"ZxConvArToArm", [](auto& c, auto in, auto out) { return c.ZxConvArToArm(1, 1, 0, in, out); },
       scrambledTemplate(1012, 0x30, {8}), 1412, 0x21, 8},
      {"ZxConvZX2KRN7",
       [](auto& c, auto in, auto out) {
         // ZxConvZX2KRN7 takes an identity string in place of the three integers the other members
         // take.
         std::string id = "7";
         return c.ZxConvZX2KRN7(id, in, out);
       },
       scrambledTemplate(1412, 0x21, {8, 408}), 1932, 0x56, 432},
      {"ZxConvKRN72ZX", [](auto& c, auto in, auto out) { return c.ZxConvKRN72ZX(1, 1, 0, in, out); },
       scrambledTemplate(1932, 0x56, {32, 432}), 1412, 0x21, 408},
      {"ZxConvShToSh3", [](auto& c, auto in, auto out) { return c.ZxConvShToSh3(1, 1, 0, in, out); },
       scrambledTemplate(884, 0x23, {8}), 1836, 0x20, 410},
  };
  // One control serves every member and every call, the refused ones included.
  zx::ZXCONVCtrl control;
  for (const Member& m : members) {
    // Pre-filled with 0xA5 so that a written byte can be told apart from one left alone.
    Bytes out(m.outSize, 0xA5);
    ASSERT_TRUE(m.call(control, m.in, out)) << m.name;
    EXPECT_EQ(plain(out)[m.outMarkerAt], m.outMarker) << m.name;
    // Any other member's template is refused, the output untouched.
    for (const Member& other : members) {
      // Inputs with the same size and byte 8 count as one format. ZxConvArmToSh and ZxConvZX2KRN7
      // both take the 1412-byte Arm template, so neither is tried on the other's input.
      if (other.in.size() == m.in.size() && other.in[8] == m.in[8]) continue;  // the same format
      Bytes untouched(m.outSize, 0xA5);
      EXPECT_FALSE(m.call(control, other.in, untouched)) << m.name << " on " << other.name << "'s input";
      EXPECT_EQ(untouched, Bytes(m.outSize, 0xA5));
    }
  }
}

// Threads that start before the tables exist build them once between them
// and each get the results of a single thread.
TEST(ZxconvControl, ConversionsOnSeveralThreadsGiveTheSingleThreadResults) {
  Bytes sh = blank(1836);
  // Both Sh records, at 8 and 410, get the same five minutiae, core (128, 128), and pairs (0, 1)
  // and (2, 3).
  for (const std::size_t rec : {8u, 410u}) {
    Record r = carrying(0x20, 0x10);
    r.count = 5;
    const Minutia m[] = {{40, 60, 1, 1}, {200, 50, 2, 1}, {220, 210, 3, 1}, {50, 190, 4, 1}, {130, 120, 5, 1}};
    std::copy(std::begin(m), std::end(m), r.slots.begin());
    r.coreX = 128, r.coreY = 128;
    r.first = {0, 2}, r.second = {1, 3};
    putSh(sh, rec, r);
  }
  const Bytes in = scrambled(sh);

  constexpr int kThreads = 6;
  // Each thread writes only its own arm and back buffers; every thread reads the same input.
  std::vector<Bytes> arm(kThreads, Bytes(1412)), back(kThreads, Bytes(1836));
  std::vector<bool> ok(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      bool fine = true;
      // Once a round fails, && skips the remaining calls and fine stays false.
      for (int round = 0; round < 20; ++round) fine = fine && zx::shToArm(in, arm[t]) && zx::armToSh(arm[t], back[t]);
      ok[t] = fine;
    });
  for (auto& thread : threads) thread.join();

  // The reference run takes place after every thread has joined.
  Bytes armOnce(1412), backOnce(1836);
  ASSERT_TRUE(zx::shToArm(in, armOnce));
  ASSERT_TRUE(zx::armToSh(armOnce, backOnce));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(ok[t]);
    EXPECT_EQ(arm[t], armOnce) << t;
    EXPECT_EQ(back[t], backOnce) << t;
  }
  // The minutiae survive the way there and back.
  const Bytes plainBack = plain(backOnce);
  // Plain bytes 23 up to 255 are the first record's 232-byte minutia area (58 slots of 4). They
  // are compared with the Sh template as it was before scrambling.
  EXPECT_TRUE(std::equal(plainBack.begin() + 8 + 15, plainBack.begin() + 8 + 247, sh.begin() + 8 + 15));
}

}  // namespace
