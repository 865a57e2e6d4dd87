// On-line reading against simulated terminals over both links and every
// DeviceKind: punches made after GetGLogDataOnlineStart come out of
// GetGLogDataOnlineProc with their time, commands sent meanwhile get their
// own replies, and closing the link ends on-line reporting first.
#include <chrono>
#include <optional>
#include <thread>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"

namespace zx30e2e {
namespace {

using velmora::automation::AutomationDate;
using velmora::automation::DateTimeParts;

struct Punch {
  std::int32_t number = 0, verify = 0, inout = 0;
  DateTimeParts when;
  friend bool operator==(const Punch&, const Punch&) = default;
};

using OnlineE2e = Zx30pLinkE2e;

class OnlineReading : public OnlineE2e {
 protected:
  // Polls the on-line read (each call waits at most 50 ms) until a record
  // comes or the deadline passes.
  std::optional<Punch> nextPunch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    Punch p;
    AutomationDate date;
    while (std::chrono::steady_clock::now() < deadline) {
      if (control->GetGLogDataOnlineProc(p.number, p.verify, p.inout, date)) {
        p.when = date.parts();
        return p;
      }
      EXPECT_EQ(lastError(), zx::kErrReadFailed);
    }
    return std::nullopt;
  }

  // Punches on the terminal and waits until its frame has left.
  Punch punch(std::uint32_t number, std::uint8_t verify, std::uint8_t inout) {
    const auto pushedBefore = terminal().snapshot().pushed;
    terminal().punch(number, verify, inout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (terminal().snapshot().pushed == pushedBefore && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(terminal().snapshot().pushed, pushedBefore + 1);
    const auto t = terminal().snapshot().general.back().time;
    return {static_cast<std::int32_t>(number), verify, inout, {t.year, t.month, t.day, t.hour, t.minute, 0, 0}};
  }

  std::vector<std::uint8_t> commandsAfter(std::size_t from) {
    std::vector<std::uint8_t> codes;
    const auto all = packets().packets();
    for (std::size_t i = from; i < all.size(); ++i) {
      if (!all[i].wake_up) codes.push_back(all[i].command);
    }
    return codes;
  }
};

TEST_P(OnlineReading, PunchesComeOutInOrderWhileCommandsGetTheirOwnReplies) {
  auto& t = connect(29);
  Punch got;
  AutomationDate date;
  // Not started: FALSE, the error code left as it was.
  EXPECT_FALSE(control->GetDeviceStatus(1, 7, got.number));
  ASSERT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_FALSE(control->GetGLogDataOnlineProc(got.number, got.verify, got.inout, date));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);

  ASSERT_TRUE(control->GetGLogDataOnlineStart(1));
  EXPECT_TRUE(t.snapshot().online);
  EXPECT_EQ(commandsAfter(0), (std::vector<std::uint8_t>{wire::kEnableDevice, wire::kOnlineStart,
                                                        wire::kEnableDevice}));

  const Punch first = punch(101, 2, 1);
  EXPECT_EQ(nextPunch(), first);

  // Two punches leave the terminal around a command: the command gets its
  // own reply and neither punch is lost.
  const Punch second = punch(102, 1, 0);
  std::int32_t value = -1;
  ASSERT_TRUE(control->GetDeviceStatus(1, 1, value));
  EXPECT_EQ(value, static_cast<std::int32_t>(t.snapshot().own_counter_1));
  std::int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, wd = 0;
  ASSERT_TRUE(control->GetDeviceTime(1, y, mo, d, h, mi, wd));
  EXPECT_EQ(y, t.clock_now().year);
  const Punch third = punch(103, 4, 3);
  EXPECT_EQ(nextPunch(), second);
  EXPECT_EQ(nextPunch(), third);
  EXPECT_FALSE(control->GetGLogDataOnlineProc(got.number, got.verify, got.inout, date));
  EXPECT_EQ(lastError(), zx::kErrReadFailed);

  // Closing ends on-line reporting before the link goes.
  const std::size_t before = packets().size();
  control->CloseCommPort();
  EXPECT_EQ(commandsAfter(before),
            (std::vector<std::uint8_t>{wire::kEnableDevice, wire::kOnlineEnd, wire::kEnableDevice}));
  EXPECT_FALSE(t.snapshot().online);
  EXPECT_FALSE(control->GetGLogDataOnlineProc(got.number, got.verify, got.inout, date));
  EXPECT_FALSE(control->EnableDevice(1, true));
  EXPECT_EQ(lastError(), GetParam().link == Link::serial ? zx::kErrSerialNotOpen : zx::kErrNetworkNotOpen);
}

INSTANTIATE_TEST_SUITE_P(EveryLinkAndKind, OnlineReading, testing::ValuesIn(kEveryLinkAndKind), linkCaseName);

}  // namespace
}  // namespace zx30e2e
