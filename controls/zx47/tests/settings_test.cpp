// Device settings, bells, clock, product block, GetModel and ConvertPassword.
#include <cstring>
#include <ctime>

#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

using SettingsTest = ControlTest;

// Each case queues one 0xB0 answer for exactly one GetDeviceInfo. Index 1 takes 0 to 10, and index
// 5 reports the answer 7 as 1. A too-large answer, including 0xFFFFFFFF, fails with kErrRefused
// and leaves the output alone.
TEST_F(SettingsTest, SettingAnswersAreCheckedAgainstTheirRanges) {
  struct Case { std::int32_t index; std::uint32_t answer; bool ok; std::int32_t reported; };
  const Case cases[] {
      {1, 0, true, 0},     {1, 10, true, 10},   {1, 11, false, 0},  {2, 255, true, 255}, {2, 256, false, 0},
      {3, 2, true, 2},     {3, 3, false, 0},    {4, 255, true, 255}, {5, 7, true, 1},    {5, 0, true, 0},
      {6, 1500, true, 1500}, {6, 1501, false, 0}, {7, 256, false, 0}, {8, 0, true, 0},   {9, 7, true, 7},
      {9, 8, false, 0},    {10, 1, true, 1},    {10, 2, false, 0},  {1, 0xFFFFFFFF, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.index << " answer " << c.answer);
    // A once entry is used up by this case's call, so no case leaks into the next.
    links->serial.once[0xB0].push_back(accepted(c.answer));
    // The -99 sentinel shows that a refused answer writes nothing to the output.
    std::int32_t value = -99;
    EXPECT_EQ(control->GetDeviceInfo(kMachine, c.index, value), c.ok);
    EXPECT_EQ(lastError(), c.ok ? kErrSuccess : kErrRefused);
    EXPECT_EQ(value, c.ok ? c.reported : -99);
    // The setting index travels as the command parameter.
    EXPECT_EQ(links->log.back().param, static_cast<std::uint32_t>(c.index));
  }
}

TEST_F(SettingsTest, SettingValuesAreCheckedBeforeSending) {
  struct Case { std::int32_t index; std::int32_t value; bool ok; std::uint32_t param; };
  // Parameter = index << 16 | value. For example, {6, 1500} gives 0x06 << 16 | 0x05DC = 0x0605DC.
  // Index 5 with value 9 is sent as 0x050001, so a nonzero value goes as 1.
  const Case cases[] {
      {1, 1, true, 0x010001},   {1, 0, false, 0},         {1, 11, false, 0},        {2, 255, true, 0x0200FF},
      {2, 0, false, 0},         {3, -1, false, 0},        {4, 256, false, 0},       {5, 9, true, 0x050001},
      {5, 0, true, 0x050000},   {6, 1500, true, 0x0605DC}, {6, 1501, false, 0},     {9, 2, false, 0},
      {9, 3, true, 0x090003},   {10, 2, false, 0},        {0, 1, false, 0},         {11, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.index << " value " << c.value);
    // Cleared per case so that log[0] is this case's only call.
    links->log.clear();
    EXPECT_EQ(control->SetDeviceInfo(kMachine, c.index, c.value), c.ok);
    EXPECT_EQ(lastError(), c.ok ? kErrSuccess : kErrInvalidArgument);
    if (c.ok) {
      ASSERT_EQ(links->log.size(), 1u);
      EXPECT_EQ(links->log[0].code, 0xB1);
      EXPECT_EQ(links->log[0].param, c.param);
    } else {
      // Rejected values fail with kErrInvalidArgument before anything reaches a link.
      EXPECT_FALSE(links->sentAnything());
    }
  }
  std::int32_t value = 0;
  // Indexes 0 and 11 are rejected for reads too, and statuses 0 and 7 for GetDeviceStatus, all
  // without sending.
  for (std::int32_t index : {0, 11}) EXPECT_FALSE(control->GetDeviceInfo(kMachine, index, value));
  for (std::int32_t status : {0, 7}) EXPECT_FALSE(control->GetDeviceStatus(kMachine, status, value));
  // Reflects only the last rejected call, GetDeviceStatus with status 7.
  EXPECT_EQ(lastError(), kErrInvalidArgument);
  EXPECT_FALSE(links->sentAnything());
}

// The count comes from setting 15 via 0xB0 (param 15). The six bells come from one 24-byte 0xC5
// read, little-endian per int: bytes 01 02 03 04 become 0x04030201.
TEST_F(SettingsTest, BellsTravelAsOne24ByteBlock) {
  std::vector<std::uint8_t> block(24);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i + 1);
  // GetBellTime reports 99 unchecked, while SetBellTime below refuses 16.
  links->serial.once[0xB0].push_back(accepted(99));  // passed through, no range test
  links->serial.once[0xC5].push_back(accepted(0, block));
  std::int32_t count = 0;
  std::array<std::int32_t, 6> bells {};
  ASSERT_TRUE(control->GetBellTime(kMachine, count, bells));
  EXPECT_EQ(count, 99);
  EXPECT_EQ(bells[0], 0x04030201);
  EXPECT_EQ(bells[5], 0x18171615);
  EXPECT_EQ(links->log[0].param, 15u);
  EXPECT_EQ(links->log[1].blockSize, 24);
  EXPECT_EQ(links->log[1].length, 24u);

  links->log.clear();
  ASSERT_TRUE(control->SetBellTime(kMachine, 15, bells));
  ASSERT_EQ(links->log.size(), 2u);
  // 0x0F000F is setting 15 in the upper half and the count 15 in the lower half.
  EXPECT_EQ(links->log[0].param, 0x0F000Fu);
  // The bells packed back give the original bytes 1 to 24, so the read and write byte orders
  // agree.
  EXPECT_EQ(links->log[1].data, block);
  EXPECT_EQ(links->log[1].blockSize, 24);

  links->log.clear();
  // 15 was accepted above; 16 and -1 fail before any call is made.
  for (std::int32_t bad : {16, -1}) {
    EXPECT_FALSE(control->SetBellTime(kMachine, bad, bells));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
  }
  EXPECT_FALSE(links->sentAnything());
}

TEST_F(SettingsTest, ClockBlocks) {
  // Year big-endian in two bytes (0x07 * 256 + 0xEA = 2026), then month, day, hour, minute and
  // weekday.
  links->serial.once[0xB2].push_back(accepted(0, {0x07, 0xEA, 12, 13, 23, 59, 0}));
  std::int32_t y, mo, d, h, mi, dow;
  ASSERT_TRUE(control->GetDeviceTime(kMachine, y, mo, d, h, mi, dow));
  EXPECT_EQ((std::array {y, mo, d, h, mi, dow}), (std::array {2026, 12, 13, 23, 59, 0}));

  // Only year, month and weekday are compared, because they stay the same across the brief gap
  // between this reading and the control's own.
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(control->SetDeviceTime(kMachine));
  std::tm now {};
  localtime_r(&before, &now);
  const auto sent = links->withCode(0xB3).at(0).data;
  ASSERT_EQ(sent.size(), 7u);
  // The year is sent big-endian, the month 1-based and the weekday as tm_wday.
  EXPECT_EQ(sent[0] * 256 + sent[1], now.tm_year + 1900);
  EXPECT_EQ(sent[2], now.tm_mon + 1);
  EXPECT_EQ(sent[6], now.tm_wday);
}

// Builds a 196-byte block with the code at 0, the serial at 32 and the backup number as three
// little-endian bytes at 193 to 195. The block is zero-filled, so short texts end with a
// terminator.
std::vector<std::uint8_t> productBlock(const char* code, const std::string& serial, std::uint32_t backup) {
  std::vector<std::uint8_t> block(196, 0);
  std::memcpy(block.data(), code, std::strlen(code));
  std::memcpy(block.data() + 32, serial.data(), std::min<std::size_t>(serial.size(), 164));
  // For example, 0x123456 gives bytes 56 34 12 at 193, 194 and 195.
  block[193] = static_cast<std::uint8_t>(backup);
  block[194] = static_cast<std::uint8_t>(backup >> 8);
  block[195] = static_cast<std::uint8_t>(backup >> 16);
  return block;
}

TEST_F(SettingsTest, ProductTextsStopAtTheirFieldEnds) {
  std::string code, serial;
  // A standing reply, so each of the three getters can read the same block.
  links->serial.replies[0xC3] = accepted(0, productBlock("ZX47V-A", "SN0001", 0x123456));
  ASSERT_TRUE(control->GetProductCode(kMachine, code));
  ASSERT_TRUE(control->GetSerialNumber(kMachine, serial));
  EXPECT_EQ(code, "ZX47V-A");
  EXPECT_EQ(serial, "SN0001");
  EXPECT_EQ(control->GetBackupNumber(kMachine), 0x123456);
  // The read asks for the full 196-byte block through its parameter.
  EXPECT_EQ(links->withCode(0xC3).at(0).param, 196u);

  // No zero anywhere: the code is bytes 0-31, the serial number 32-192.
  links->serial.replies[0xC3] = accepted(0, std::vector<std::uint8_t>(196, 'A'));
  ASSERT_TRUE(control->GetProductCode(kMachine, code));
  ASSERT_TRUE(control->GetSerialNumber(kMachine, serial));
  EXPECT_EQ(code, std::string(32, 'A'));
  // Bytes 32 to 192 inclusive are 161 characters.
  EXPECT_EQ(serial, std::string(161, 'A'));

  links->serial.replies[0xC3] = silent();
  // Without a transported reply, GetBackupNumber returns 0 and sets kErrReadFailed.
  EXPECT_EQ(control->GetBackupNumber(kMachine), 0);
  EXPECT_EQ(lastError(), kErrReadFailed);
}

TEST_F(SettingsTest, GetModelMapsProductCodesAndLeavesTheErrorOnFailure) {
  struct Case { std::uint32_t answer; bool ok; std::int32_t kind; };
  // The upper 16 bits select the kind and the lower 16 are the version. For example, 0x07310102
  // gives kind 101 and version 0x0102. 0x0914 is not mapped, and 0 fails.
  const Case cases[] {{0x07310102, true, 101}, {0x07420003, true, 102}, {0x09150001, true, 201},
                      {0x0913FFFF, true, 202}, {0x09140001, false, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Gives a known earlier error, so the error seen after a failing GetModel can be checked
    // against that state.
    control->DeleteEnrollData(kMachine, 1, 1, 5);  // error 4 beforehand
    links->serial.once[0x79].push_back(accepted(c.answer));
    std::int32_t kind = -1, version = -1;
    EXPECT_EQ(control->GetModel(kMachine, kind, version), c.ok);
    EXPECT_EQ(lastError(), c.ok ? kErrSuccess : kErrInvalidArgument);
    // On failure, kind and version keep their -1 sentinels.
    EXPECT_EQ(kind, c.ok ? c.kind : -1);
    EXPECT_EQ(version, c.ok ? static_cast<std::int32_t>(c.answer & 0xFFFF) : -1);
  }
  // A refusal with a known code and a silent link fail with the same error as an unknown code.
  for (const Reply& r : {refused(0x07310001), silent()}) {
    control->DeleteEnrollData(kMachine, 1, 1, 5);
    links->serial.once[0x79].push_back(r);
    std::int32_t kind = -1, version = -1;
    EXPECT_FALSE(control->GetModel(kMachine, kind, version));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
  }
  // GetModel sends parameter 0.
  EXPECT_EQ(links->withCode(0x79).at(0).param, 0u);
}

TEST_F(SettingsTest, ConvertPasswordAddsTheLengthInTheTopBits) {
  struct Case { std::int32_t src, length, dest, error; };
  // The length goes into the top 4 bits: 4 << 28 = 1073741824, plus 1234 gives 1073743058. Length
  // 0 leaves src as it is, and 15 << 28 gives 0xF0000000. 16 and negative lengths write 0.
  const Case cases[] {{1234, 4, 1073743058, kErrSuccess}, {1234, 0, 1234, kErrSuccess},
                      {0, 15, static_cast<std::int32_t>(0xF0000000), kErrSuccess},
                      {1234, 16, 0, kErrInvalidArgument}, {1234, -1, 0, kErrInvalidArgument},
                      {1234, INT32_MIN, 0, kErrInvalidArgument}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Resets the error to 0, so each invalid case shows ConvertPassword setting its own error.
    control->EnableDevice(kMachine, true);  // error 0 beforehand
    // Every case overwrites -7, including the invalid ones, which leave 0.
    std::int32_t dest = -7;
    control->ConvertPassword(c.src, dest, c.length);
    EXPECT_EQ(dest, c.dest);
    EXPECT_EQ(lastError(), c.error);
  }
  // 0b1110 contains every bit of 0b0110 and is allowed. 0b1010 lacks one of them and is not.
  EXPECT_TRUE(control->IsAllow(0b1110, 0b0110));
  EXPECT_FALSE(control->IsAllow(0b1010, 0b0110));
}

}  // namespace
}  // namespace zx47test
