/*
 * Tests for the serial port functions against a pseudo-terminal whose slave plays the port and
 * whose master plays the device. They check that open tells a missing or non-terminal device (-1)
 * from a rate it cannot set (-2), that bytes pass raw in both directions, that waits return as
 * soon as data arrives and otherwise time out, and that a LineChange alters only the fields it
 * sets.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/clock.h"
#include "platform/tests/pseudo_terminal.h"

namespace serial = velmora::platform::serial;

namespace {

using Pty = velmora::testing::PseudoTerminal;

}  // namespace

TEST(SerialPort, OpenFailsForMissingAndNonTerminalDevices) {
  EXPECT_EQ(serial::open("/dev/does-not-exist", {}), -1);
  EXPECT_EQ(serial::open("/dev/null", {}), -1);
  Pty pty;
  serial::LineSettings odd;
  odd.baud = 12345;
  // The pseudo-terminal opens, but 12345 is not a standard rate, so open reports -2 instead of -1.
  EXPECT_EQ(serial::open(pty.slave, odd), -2);
}

TEST(SerialPort, RawBytesBothWays) {
  Pty pty;
  serial::LineSettings line;
  line.baud = 57600;
  int fd = serial::open(pty.slave, line);
  // Greater than 2 means a descriptor past the three standard streams.
  ASSERT_GT(fd, 2);

  // Bytes that a cooked terminal would translate or swallow pass unchanged.
  const std::vector<std::uint8_t> out {0x03, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0xFF, 0x00};
  ASSERT_TRUE(serial::writeAll(fd, out));
  std::vector<std::uint8_t> got(out.size());
  ASSERT_EQ(::read(pty.master, got.data(), got.size()), static_cast<ssize_t>(out.size()));
  EXPECT_EQ(got, out);

  pty.send({0x0D, 0x0A, 0x04, 0x1A});
  ASSERT_TRUE(serial::waitReadable(fd, 1000));
  // queued counts the four bytes waiting before any read takes them.
  EXPECT_EQ(serial::queued(fd), 4);
  std::uint8_t buf[16];
  ASSERT_EQ(serial::readSome(fd, buf, sizeof buf), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 4), (std::vector<std::uint8_t> {0x0D, 0x0A, 0x04, 0x1A}));
  // readSome returns 0 at once when nothing is queued rather than waiting for input.
  EXPECT_EQ(serial::readSome(fd, buf, sizeof buf), 0);  // nothing left, no wait
  serial::close(fd);
}

TEST(SerialPort, WaitTakesBytesTheMomentTheyArrive) {
  Pty pty;
  int fd = serial::open(pty.slave, {});
  ASSERT_GT(fd, 0);
  // The byte comes 50 ms after the wait starts; the wait must end well under 1000 ms, so it wakes
  // on arrival instead of running out its 3000 ms.
  std::thread late([&] {
    velmora::platform::sleepMs(50);
    pty.send({0x24});
  });
  const auto start = velmora::platform::tickMs();
  EXPECT_TRUE(serial::waitReadable(fd, 3000));
  EXPECT_LT(velmora::platform::tickMs() - start, 1000u);
  late.join();

  const auto quiet = velmora::platform::tickMs();
  // The 0x24 sent by the thread is still queued after the wait; purging drops it, so the next wait
  // must run its full 100 ms and return false.
  serial::purgeInput(fd);
  EXPECT_EQ(serial::queued(fd), 0);
  EXPECT_FALSE(serial::waitReadable(fd, 100));
  EXPECT_GE(velmora::platform::tickMs() - quiet, 100u);
  serial::close(fd);
}

// A pseudo-terminal takes rates and stop bits (data bits stay 8, and the
// kernel may refuse or strip parity), so those show what a change keeps.
TEST(SerialPort, AChangeKeepsWhatItLeavesOut) {
  Pty pty;
  serial::LineSettings line;
  line.baud = 9600;
  line.stopBits = 2;
  const int fd = serial::open(pty.slave, line);
  ASSERT_GT(fd, 0);
  const auto now = [&] {
    termios tio {};
    ::tcgetattr(fd, &tio);
    return tio;
  };
  const auto rateNow = [&] {
    const termios tio = now();
    return ::cfgetospeed(&tio);
  };

  serial::LineChange rate;
  rate.baud = 38400;
  ASSERT_TRUE(serial::apply(fd, rate));
  EXPECT_EQ(rateNow(), static_cast<speed_t>(B38400));
  // Changing only the rate keeps the two stop bits set at open.
  EXPECT_NE(now().c_cflag & CSTOPB, 0u) << "stop bits kept";

  serial::LineChange stop;
  stop.stopBits = 1;
  ASSERT_TRUE(serial::apply(fd, stop));
  EXPECT_EQ(now().c_cflag & CSTOPB, 0u);
  EXPECT_EQ(rateNow(), static_cast<speed_t>(B38400)) << "rate kept";

  // No mark parity on a pseudo-terminal: the change still counts.
  serial::LineChange mark;
  mark.parity = serial::Parity::Mark;
  // apply reports success although the kernel may refuse or strip mark parity on a
  // pseudo-terminal, and the rate stays as it was.
  EXPECT_TRUE(serial::apply(fd, mark));
  EXPECT_EQ(rateNow(), static_cast<speed_t>(B38400));

  serial::LineChange unknownRate;
  unknownRate.baud = 12345;
  // A rate with no matching speed constant makes the change fail.
  EXPECT_FALSE(serial::apply(fd, unknownRate));
  serial::close(fd);
}
