// The terminal's own blocks through the control, over each link and each
// DeviceKind: the product block and enrolment space, bells (704 bytes in
// one block), lock control (76 bytes), adjustment, clock and settings.
#include <cstdlib>
#include <ctime>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"

namespace zx30e2e {
namespace {

// Packs each int as four little-endian bytes at offset 4·i, giving the raw form that the simulated
// terminal's snapshot keeps; for example {1, 0x203} becomes 01 00 00 00 03 02 00 00.
velsim::Bytes bytesOfInts(const std::vector<std::int32_t>& ints) {
  velsim::Bytes bytes(ints.size() * 4);
  for (std::size_t i = 0; i < ints.size(); ++i) fp::put_le32(bytes, i * 4, static_cast<std::uint32_t>(ints[i]));
  return bytes;
}

std::vector<std::int32_t> patternInts(std::size_t count, std::int32_t seed) {
  std::vector<std::int32_t> ints(count);
  // The product is taken in unsigned 32-bit arithmetic, so it wraps, and every byte differs
  // between neighbours; that exposes a block that is shifted or reordered. For i = 0 and seed 0x5A
  // the value is 0x01020304 ^ 0x5A = 0x0102035E.
  for (std::size_t i = 0; i < count; ++i) ints[i] = static_cast<std::int32_t>(0x01020304u * (i + 1)) ^ seed;
  return ints;
}

using BlocksE2e = Zx30pLinkE2e;

TEST_P(BlocksE2e, ProductFieldsAreReadAndOnlyTheEnrolmentSpaceIsWritten) {
  auto& t = connect(33);
  std::string code, serial, date, sendTo, comment;
  ASSERT_TRUE(control->GetProductInfoWithString(1, code, serial, date, sendTo, comment));
  // The code carries kind(), so each DeviceKind instance of the suite expects its own product
  // code.
  EXPECT_EQ(code, "ZX30P-" + std::to_string(kind()));
  EXPECT_EQ(serial, "SN30000001");
  EXPECT_EQ(date, "2024-01-01 08:00");
  EXPECT_EQ(sendTo, "");
  EXPECT_EQ(comment, "");
  zx::ProductField codeField {}, serialField {}, dateField {}, sendToField {};
  zx::ProductComment commentField {};
  ASSERT_TRUE(control->GetProductInfo(1, codeField, serialField, dateField, sendToField, commentField));
  EXPECT_EQ(std::string(codeField.data()), code);
  EXPECT_EQ(std::string(dateField.data()), date);

  // Writing the product fields is never done, and leaves the error code.
  EXPECT_FALSE(control->SetDeviceInfo(1, 9, 6));
  // The refused SetDeviceInfo with setting 9 leaves kErrInvalidArgument as the last error before
  // SetProductInfo is tried.
  ASSERT_EQ(lastError(), zx::kErrInvalidArgument);
  // Cleared so that the size check below counts only what SetProductInfo would have sent.
  packets().clear();
  EXPECT_FALSE(control->SetProductInfo(1, codeField, serialField, dateField, sendToField, commentField));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_EQ(packets().size(), 0u);

  const auto before = t.snapshot().product;
  ASSERT_TRUE(control->SetEnrollSpace(1, 0x1A7));
  auto want = before;
  // Only the low byte of 0x1A7 is stored, and every other byte of the product block stays as it
  // was read.
  want[wire::kEnrolmentSpace] = 0xA7;
  EXPECT_EQ(t.snapshot().product, want);
  // The write carries the whole product block, not just the enrolment-space byte.
  EXPECT_EQ(dataOf(packets(), wire::kWriteProduct), want);
  std::int32_t space = -1;
  ASSERT_TRUE(control->GetEnrollSpace(1, space));
  EXPECT_EQ(space, 0xA7);
}

TEST_P(BlocksE2e, BellsLockControlAndAdjustmentRoundTrip) {
  auto& t = connect(37);
  const auto bells = patternInts(zx::kBellInts, 0x5A);
  ASSERT_TRUE(control->SetBellTime(1, std::span<const std::int32_t, zx::kBellInts>(bells)));
  // kBellInts ints of four bytes make 704 bytes, and they go as a single block rather than being
  // split.
  EXPECT_EQ(blockLengths(packets(), wire::kWriteBells), (std::vector<std::uint16_t>{704}));
  EXPECT_EQ(t.snapshot().bells, bytesOfInts(bells));
  std::vector<std::int32_t> back(zx::kBellInts, 0);
  ASSERT_TRUE(control->GetBellTime(1, std::span<std::int32_t, zx::kBellInts>(back)));
  EXPECT_EQ(back, bells);
  EXPECT_EQ(blockLengths(packets(), wire::kReadBells), (std::vector<std::uint16_t>{704}));
  Variant common;
  // The Variant form returns the same block as an Int32Array of every bell value.
  ASSERT_TRUE(control->GetBellTimeWithCommon(1, common));
  ASSERT_TRUE(common.holds<Int32Array>());
  EXPECT_EQ(common.as<Int32Array>(), bells);
  // A short array fills the front of the block, the rest zero.
  ASSERT_TRUE(control->SetBellTimeWithCommon(1, Variant(Int32Array {1, 2, 3})));
  std::vector<std::int32_t> shortBells(zx::kBellInts, 0);
  shortBells[0] = 1, shortBells[1] = 2, shortBells[2] = 3;
  EXPECT_EQ(t.snapshot().bells, bytesOfInts(shortBells));

  const auto lock = patternInts(zx::kLockControlInts, 0x33);
  ASSERT_TRUE(control->SetLockCtrlTime(1, std::span<const std::int32_t, zx::kLockControlInts>(lock)));
  EXPECT_EQ(t.snapshot().lock_control, bytesOfInts(lock));
  ASSERT_TRUE(control->GetLockCtrlTimeWithCommon(1, common));
  ASSERT_TRUE(common.holds<Int32Array>());
  EXPECT_EQ(common.as<Int32Array>(), lock);

  // Anything but an integer array is refused unsent.
  packets().clear();
  // A lone integer and a string are both turned down before any packet is built.
  EXPECT_FALSE(control->SetBellTimeWithCommon(1, Variant(std::int32_t {5})));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_FALSE(control->SetLockCtrlTimeWithCommon(1, Variant("1 2 3")));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_EQ(packets().size(), 0u);

  // Only the low byte of each value travels.
  ASSERT_TRUE(control->SetAdjustInfo(1, 0x101, 3, 29, 2, 0, 1, 10, 27, 0x203, 59));
  // The first and sixth values take four-byte slots and the rest take one byte each; 0x101 arrives
  // as 1,0,0,0 and 0x203 as 3.
  EXPECT_EQ(t.snapshot().adjustment, (velsim::Bytes{1, 0, 0, 0, 3, 29, 2, 0, 1, 0, 0, 0, 10, 27, 3, 59}));
  std::int32_t a[10] {};
  ASSERT_TRUE(control->GetAdjustInfo(1, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]));
  // Reading back yields the truncated 1 and 3, not the values that were given.
  EXPECT_EQ(std::vector<std::int32_t>(a, a + 10), (std::vector<std::int32_t>{1, 3, 29, 2, 0, 1, 10, 27, 3, 59}));
}

TEST_P(BlocksE2e, ClockSettingsAndCounters) {
  auto& t = connect(41);
  // The terminal's clock is pushed 75 hours back, so only a real overwrite by SetDeviceTime brings
  // it near the host's time.
  t.modify([](fp::Zx30pState& s) { s.clock_offset = std::chrono::hours(-75); });
  ASSERT_TRUE(control->SetDeviceTime(1));
  const auto kept = t.clock_now();
  std::tm tm {};
  tm.tm_year = kept.year - 1900;
  tm.tm_mon = kept.month - 1;
  tm.tm_mday = kept.day;
  tm.tm_hour = kept.hour;
  tm.tm_min = kept.minute;
  tm.tm_sec = kept.second;
  // -1 lets mktime choose daylight saving, so a local time in summer is not an hour out.
  tm.tm_isdst = -1;
  EXPECT_LT(std::abs(std::difftime(std::mktime(&tm), std::time(nullptr))), 120.0);
  t.set_clock({2027, 3, 9, 14, 25, 0, 2});
  std::int32_t y, mo, d, h, mi, wd;
  ASSERT_TRUE(control->GetDeviceTime(1, y, mo, d, h, mi, wd));
  EXPECT_EQ((std::vector<int>{y, mo, d, h, wd}), (std::vector<int>{2027, 3, 9, 14, 2}));
  // The minute can tick over between set_clock and the read.
  EXPECT_TRUE(mi == 25 || mi == 26) << mi;

  packets().clear();
  // Setting 9 is out of range and is refused without sending anything.
  EXPECT_FALSE(control->SetDeviceInfo(1, 9, 6));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_EQ(packets().size(), 0u);
  ASSERT_TRUE(control->SetDeviceInfo(1, 6, 1500));
  EXPECT_EQ(t.snapshot().settings[6], 1500);
  std::int32_t value = -1;
  ASSERT_TRUE(control->GetDeviceInfo(1, 6, value));
  EXPECT_EQ(value, 1500);
  // With setting 1 zeroed the terminal refuses the read, and the output value must stay untouched.
  t.modify([](fp::Zx30pState& s) { s.settings[1] = 0; });
  value = -1;
  EXPECT_FALSE(control->GetDeviceInfo(1, 1, value));
  EXPECT_EQ(lastError(), zx::kErrRefused);
  EXPECT_EQ(value, -1);
  ASSERT_TRUE(control->GetDeviceStatus(1, 2, value));
  // Status item 2 is the terminal's own_counter_2.
  EXPECT_EQ(value, static_cast<std::int32_t>(t.snapshot().own_counter_2));
}

// Every test runs once for each entry of kEachLinkAndKind, named by linkCaseName.
INSTANTIATE_TEST_SUITE_P(EachLinkAndKind, BlocksE2e, testing::ValuesIn(kEachLinkAndKind), linkCaseName);

}  // namespace
}  // namespace zx30e2e
