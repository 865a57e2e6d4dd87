// Czx30ser over a pseudo-terminal: byte-exact packets with the option byte,
// blocks, retries and the time-out given, refused calls, open failures,
// the modem dial, and pushed records kept apart from replies.
#include <chrono>
#include <functional>

#include "outside/zx30ser/tests/zx30_frames.h"
#include "outside/zx30ser/zx30ser.h"
#include "outside/zxser/tests/pty_terminal.h"

namespace zx30_test {
namespace {

using zxser_test::bytesOf;
using Step = zxser_test::PtyTerminal::Step;
using Clock = std::chrono::steady_clock;

class Zx30SerLine : public zxser_test::SerialTerminal {
 protected:
  // The object's line is closed before SerialTerminal's own tear-down runs.
  void TearDown() override {
    ser_.A25CloseComm();
    SerialTerminal::TearDown();
  }
  Czx30ser ser_;
};

TEST_F(Zx30SerLine, KindSetsTheBlockSize) {
  // Before any A25DeviceKindSet the kind is 3.
  EXPECT_EQ(ser_.deviceKind(), 3);
  EXPECT_EQ(ser_.A25DeviceKindSet(1), ZX30SER_OK);
  EXPECT_EQ(ser_.blockSize(), Czx30ser::kSmallBlock);
  EXPECT_EQ(ser_.A25DeviceKindSet(2), ZX30SER_OK);
  EXPECT_EQ(ser_.blockSize(), Czx30ser::kLargeBlock);
  // Out-of-range kinds fail and keep the kind set before, so it is still 2 afterwards.
  for (const int kind : {0, 4, -1}) EXPECT_EQ(ser_.A25DeviceKindSet(kind), ZX30SER_FAILED) << kind;
  EXPECT_EQ(ser_.deviceKind(), 2);
}

TEST_F(Zx30SerLine, CallsCarryTheValuesLowByteAndMoveAreasInBlocks) {
  ASSERT_EQ(ser_.A25OpenComm(kPort, 0, nullptr, 0), ZX30SER_OK);
  EXPECT_TRUE(ser_.isOpen());
  const Bytes area = zxnet_test::pattern(40, 0x11);
  // Each step pairs the expected request length with the reply: 14 bytes for a command packet, 18
  // plus the data for a write block. The 40-byte area in blocks of 32 splits into 32 and 8.
  terminal_.script({{14, accepted(0x010065)},
                    {14, refused(6)},
                    {14, accepted(7, cut(area, 0, 32))},
                    {14, accepted(8, cut(area, 32, 40))},
                    {18 + 32, accepted(9)},
                    {18 + 8, refused(4)}});
  std::uint16_t status = 9;
  std::uint32_t value = 0x1234;
  // Only the low byte of 0x1234, 0x34, goes out in the packet; the reply's value 0x010065 replaces
  // it.
  EXPECT_EQ(ser_.A25SendCommand(2, 0x96, 0x55, &status, &value, 1000), ZX30SER_OK);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 0x010065u);
  // A null value puts 0 in the option byte, as the second request shows.
  EXPECT_EQ(ser_.A25SendCommand(2, 0x80, 0, &status, nullptr, 1000), ZX30SER_OK);
  EXPECT_EQ(status, 0) << "a refusal is an answer";

  Bytes buf(40);
  value = 0x21;
  // The option byte 0x21 goes out in both block requests; afterwards value holds the last reply's
  // value, 8.
  EXPECT_EQ(ser_.A25ReadData(buf.data(), 40, 2, 0x91, 1, &status, &value, 1000, 32), ZX30SER_OK);
  EXPECT_EQ(buf, area);
  EXPECT_EQ(value, 8u);
  value = 0x0B;
  // The second block is refused with code 4, yet the call is ZX30SER_OK: status 0 and value 4
  // carry the refusal.
  EXPECT_EQ(ser_.A25WriteData(area.data(), 40, 2, 0x98, 1, &status, &value, 1000, 32), ZX30SER_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 4u);

  const auto& requests = terminal_.requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0], command(2, 0x96, 0x55, 0xFFFF, 0, 0x34));
  EXPECT_EQ(requests[1], command(2, 0x80, 0, 0xFFFF, 0, 0)) << "no value: option 0";
  // The two block requests differ only in 0 against 1 and 32 against 8, the block index and its
  // length; a plain command has 0xFFFF and 0 there.
  EXPECT_EQ(requests[2], command(2, 0x91, 1, 0, 32, 0x21));
  EXPECT_EQ(requests[3], command(2, 0x91, 1, 1, 8, 0x21));
  EXPECT_EQ(requests[4], dataPacket(2, 0x98, 1, 0, cut(area, 0, 32), 0x0B));
  EXPECT_EQ(requests[5], dataPacket(2, 0x98, 1, 1, cut(area, 32, 40), 0x0B));
}

// Each reply is awaited for the time-out given: three attempts for a
// command and a block write, one for a block read.
TEST_F(Zx30SerLine, SilentTerminalFailsAfterTheAttemptsOfTheTimeOutGiven) {
  ASSERT_EQ(ser_.A25OpenComm(kPort, 0, nullptr, 0), ZX30SER_OK);
  struct Case {
    const char* name;
    std::function<std::int32_t()> call;
    std::size_t packet;
    int attempts;
  };
  std::uint16_t status = 9;
  std::uint32_t value = 0;
  Bytes buf(10);
  // A write packet is 18 bytes plus its 10-byte block, which makes 28.
  const Case cases[] = {
      {"command", [&] { return ser_.A25SendCommand(1, 0x80, 0, &status, &value, 200); }, 14, 3},
      {"block read", [&] { return ser_.A25ReadData(buf.data(), 10, 1, 0x91, 0, &status, &value, 200, 10); }, 14, 1},
      {"block write", [&] { return ser_.A25WriteData(buf.data(), 10, 1, 0x98, 0, &status, &value, 200, 10); }, 28,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every attempt expects one packet and gets no reply.
    terminal_.script(std::vector<Step>(c.attempts, Step{c.packet, {}}));
    const auto start = Clock::now();
    EXPECT_EQ(c.call(), ZX30SER_FAILED);
    const auto took = Clock::now() - start;
    // A command spends at least 3 x 200 = 600 ms, plus up to 600 ms of slack.
    EXPECT_GE(took, std::chrono::milliseconds(200 * c.attempts));
    EXPECT_LT(took, std::chrono::milliseconds(200 * c.attempts + 600));
    // The packet count equals the attempts, which shows a block read is never retried.
    EXPECT_EQ(terminal_.requests().size(), static_cast<std::size_t>(c.attempts));
    // The value 9 is neither 0 nor 1, so a write to status would show.
    EXPECT_EQ(status, 9) << "out-parameters untouched";
  }
}

TEST_F(Zx30SerLine, RefusedCallsSendNothing) {
  std::uint16_t status = 0;
  Bytes buf(100);
  EXPECT_EQ(ser_.A25SendCommand(1, 0x80, 0, &status, nullptr, 1000), ZX30SER_FAILED) << "not open";
  EXPECT_EQ(ser_.A25DevicePowerON(), ZX30SER_FAILED) << "not open";
  EXPECT_EQ(ser_.A25ReadDataOnline(1, buf.data(), 20, 50), ZX30SER_FAILED) << "not open";
  ASSERT_EQ(ser_.A25OpenComm(kPort, 0, nullptr, 0), ZX30SER_OK);
  // A time-out of 0 is refused before anything is sent.
  EXPECT_EQ(ser_.A25SendCommand(1, 0x80, 0, &status, nullptr, 0), ZX30SER_FAILED) << "time-out 0";
  EXPECT_EQ(ser_.A25SendCommand(1, 0x80, 0, nullptr, nullptr, 1000), ZX30SER_FAILED) << "no status";
  // Block sizes of 0, 9,994 for a read and 9,988 for a write lie outside 1 to 9,993 and 1 to
  // 9,987.
  EXPECT_EQ(ser_.A25ReadData(buf.data(), 100, 1, 0x91, 0, &status, nullptr, 1000, 0), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25ReadData(buf.data(), 100, 1, 0x91, 0, &status, nullptr, 1000, 9994), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25WriteData(buf.data(), 100, 1, 0x98, 0, &status, nullptr, 1000, 9988), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25WriteData(nullptr, 100, 1, 0x98, 0, &status, nullptr, 1000, 64), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25ReadDataOnline(1, nullptr, 20, 50), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25ReadDataOnline(1, buf.data(), 0, 50), ZX30SER_FAILED);
  // Nothing reaching the line within 300 ms shows that every refusal happened before sending.
  EXPECT_TRUE(terminal_.drain(300).empty());
}

TEST_F(Zx30SerLine, OpenFailures) {
  // Ports 0 and 256 fall outside 1 to 255.
  EXPECT_EQ(ser_.A25OpenComm(0, 0, nullptr, 0), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25OpenComm(256, 0, nullptr, 0), ZX30SER_FAILED);
  EXPECT_EQ(ser_.A25OpenComm(kPort, 1, "12a", 1), ZX30SER_FAILED) << "not a dial string";
  EXPECT_EQ(ser_.A25OpenComm(kPort, 1, nullptr, 1), ZX30SER_FAILED) << "no number";
  // COM4 is mapped to a path that does not exist, so opening the line itself fails.
  std::ofstream(home_ / "ports.ini") << "[Ports]\nCOM4=" << (home_ / "no-such-line").string() << "\n";
  EXPECT_EQ(ser_.A25OpenComm(4, 0, nullptr, 0), ZX30SER_FAILED);
  EXPECT_FALSE(ser_.isOpen());
  EXPECT_TRUE(terminal_.drain(200).empty());
}

TEST_F(Zx30SerLine, OpensThroughTheModemWhenItConnects) {
  // The first line after the echo is NO CARRIER, which the dial takes as a refusal.
  terminal_.script({{0, bytesOf("ATDT5551234\r\r\nNO CARRIER\r\n"), true}});
  EXPECT_EQ(ser_.A25OpenComm(kPort, 1, "5551234", 2), ZX30SER_FAILED);
  EXPECT_FALSE(ser_.isOpen());
  EXPECT_EQ(terminal_.requests()[0], bytesOf("ATDT5551234\r"));

  // "CONNECT 115200" matches the CONNECT-followed-by-a-space rule, so the open succeeds and the
  // next 14-byte packet is answered.
  terminal_.script({{0, bytesOf("ATDT5551234\r\r\nCONNECT 115200\r\n"), true}, {14, accepted(1)}});
  ASSERT_EQ(ser_.A25OpenComm(kPort, 1, "5551234", 2), ZX30SER_OK);
  std::uint16_t status = 0;
  EXPECT_EQ(ser_.A25SendCommand(1, 0x80, 0, &status, nullptr, 1000), ZX30SER_OK);
  EXPECT_EQ(terminal_.requests()[1], command(1, 0x80, 0, 0xFFFF, 0, 0));
}

// Records pushed before, among and after replies are queued per machine
// and come out of the on-line read, never as a command's reply.
TEST_F(Zx30SerLine, PushedRecordsAreQueuedAndNeverTakenAsReplies) {
  ASSERT_EQ(ser_.A25OpenComm(kPort, 0, nullptr, 0), ZX30SER_OK);
  const Bytes data = record(0x33);
  // Pushed records come before, between and after the replies, and the second reply is preceded by
  // the stray bytes 0x00 0xFF; each reply must still be matched to its call.
  terminal_.script({{14, cat({pushed(1, 1, 0x10), accepted(70), pushed(2, 1, 0x20)})},
                    {14, cat({Bytes{0x00, 0xFF}, pushed(1, 2, 0x30), accepted(71, data), pushed(1, 3, 0x40)})}});
  std::uint16_t status = 9;
  std::uint32_t value = 0;
  EXPECT_EQ(ser_.A25SendCommand(1, 0xA9, 0, &status, &value, 1000), ZX30SER_OK);
  EXPECT_EQ(value, 70u);
  Bytes buf(20);
  EXPECT_EQ(ser_.A25ReadData(buf.data(), 20, 1, 0x91, 0, &status, &value, 1000, 20), ZX30SER_OK);
  EXPECT_EQ(value, 71u);
  EXPECT_EQ(buf, data);
  terminal_.requests();

  // Machine 1's three records come out in arrival order.
  for (const std::uint8_t seed : {0x10, 0x30, 0x40}) {
    Bytes out(20);
    ASSERT_EQ(ser_.A25ReadDataOnline(1, out.data(), 20, 500), ZX30SER_OK) << int(seed);
    EXPECT_EQ(out, record(seed));
  }
  Bytes wide(24, 0xEE);
  ASSERT_EQ(ser_.A25ReadDataOnline(2, wide.data(), 24, 500), ZX30SER_OK);
  // Bytes 20 to 23 were 0xEE before and are zeroed because they lie past the 20-byte record.
  EXPECT_EQ(wide, cat({record(0x20), Bytes(4, 0)})) << "past the record: zero";

  const auto start = Clock::now();
  // Machine 1's queue is now empty, so the read fails at its 50 ms time-out.
  EXPECT_EQ(ser_.A25ReadDataOnline(1, wide.data(), 20, 50), ZX30SER_FAILED);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace zx30_test
