// A host talking to terminals through the slave side of a simulated serial line.
#include "sim/card/pty_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <gtest/gtest.h>

#include <thread>

#include "posix_host.h"
#include "session_helpers.h"
#include "sim/card/new_type_commands.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Terminals are shared, so tests can read their state through the line.
std::shared_ptr<CardTerminal> terminal(Generation generation, std::uint8_t number) {
  return std::make_shared<CardTerminal>(generation, number);
}

class PtyLineTest : public ::testing::Test {
 protected:
  // One line carries new-type machine 1 and old-type machine 2.
  PtyLine line{{terminal(Generation::NewType, 1), terminal(Generation::OldType, 2)}};
};

TEST_F(PtyLineTest, HostExchangesFramesWithTheTerminalsOnTheLine) {
  const auto port = open_serial_like_host(line.path());
  write_bytes(port.get(), wake(1));
  EXPECT_EQ(read_bytes(port.get(), 1), kNewTypeAnswer);
  write_bytes(port.get(), command_frame(1, 134, 7, 2, {42}));
  // A status frame is 9 bytes long.
  EXPECT_EQ(read_bytes(port.get(), 9), status_frame(1, kStatusDone));
  write_bytes(port.get(), wake(2, 4));
  EXPECT_EQ(read_bytes(port.get(), 1), kAckByte);
  // The host's 0x15 and the data frame travel in a single write; terminal 2 still acknowledges the
  // data.
  write_bytes(port.get(), concat(kNak, encode_old_frame(Bytes{3})));
  EXPECT_EQ(read_bytes(port.get(), 1), kAckByte);

  EXPECT_EQ(line.terminal(1).snapshot().settings.at({7, 2}), Bytes{42});
  EXPECT_EQ(line.terminal(2).snapshot().old_command_data.at(4), Bytes{3});
  // The line logs what it received by kind: wake frames, new-type frames and old-type data frames.
  EXPECT_EQ(line.received().wake_frames(), (std::vector<WakeFrame>{{1, 1}, {2, 4}}));
  ASSERT_EQ(line.received().new_frames().size(), 1u);
  EXPECT_EQ(line.received().new_frames()[0].sequence, 1);
  EXPECT_EQ(line.received().old_frames(), (std::vector<OldFrame>{{Bytes{3}}}));
}

TEST_F(PtyLineTest, HostCanCloseAndReopenTheExclusivelyOpenedPort) {
  {
    const auto port = open_serial_like_host(line.path());
    write_bytes(port.get(), wake(1));
    ASSERT_EQ(read_bytes(port.get(), 1), kNewTypeAnswer);
  }
  // Exclusive mode must not outlive the host's close, or a host without
  // CAP_SYS_ADMIN could not open the port again.
  UniqueFd observer(::open(line.path().c_str(), O_RDWR | O_NOCTTY));
  // This second open runs without exclusive mode, only to inspect the port.
  ASSERT_TRUE(observer);
  int exclusive = 1;
  // TIOCGEXCL reports whether exclusive mode is set; the loop waits up to about a second for it to
  // clear.
  for (int i = 0; i < 100 && exclusive; ++i) {
    ::ioctl(observer.get(), TIOCGEXCL, &exclusive);
    if (exclusive) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(exclusive, 0);
  // The observer is closed before the host reopens the port in exclusive mode.
  observer.reset();

  const auto port = open_serial_like_host(line.path());
  write_bytes(port.get(), wake(1));
  EXPECT_EQ(read_bytes(port.get(), 1), kNewTypeAnswer);
  write_bytes(port.get(), command_frame(1, 134, 7, 2));
  EXPECT_EQ(read_bytes(port.get(), 9), status_frame(1, kStatusDone));
}

TEST_F(PtyLineTest, EachLineLogsOnlyWhatItReceived) {
  PtyLine other{{terminal(Generation::NewType, 1)}};
  auto port = open_serial_like_host(other.path());
  write_bytes(port.get(), concat(wake(9, 3), wake(9, 4)));
  port.reset();  // what the host wrote just before closing still arrives
  // The wait is needed because the bytes reach the log after the host's write returns.
  ASSERT_TRUE(other.received().wait_until([](const Traffic& t) { return t.wake_frames.size() == 2; }, 2s));
  EXPECT_EQ(other.received().wake_frames(), (std::vector<WakeFrame>{{9, 3}, {9, 4}}));
  // The fixture's line received nothing, so the logs are kept per line.
  EXPECT_EQ(line.received().size(), 0u);
  other.received().clear();
  EXPECT_TRUE(other.received().bytes().empty());
  // After clear the log is empty and stays empty for the 10 ms wait.
  EXPECT_FALSE(other.received().wait_for_size(1, 10ms));
}

TEST(PtyLine, RefusesTwoTerminalsWithOneMachineNumber) {
  // Two terminals with machine number 3 on one line are refused, and so is a line with no
  // terminals.
  EXPECT_THROW(PtyLine({terminal(Generation::NewType, 3), terminal(Generation::OldType, 3)}), std::invalid_argument);
  EXPECT_THROW(PtyLine({}), std::invalid_argument);
}

}  // namespace
}  // namespace velsim
