/*
 * Exercises links on pseudo-terminals, loopback TCP connections and a socket pair. The tests check
 * bytes in both directions, deadlines, purge, hang-up and peer close, the errors of opening a
 * serial port, and the modem calls on a line without modem lines. They also check that many open
 * links keep their bytes apart. A recording tap checks the order and content of what a link
 * reports.
 */
#include "platform/link/link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/loopback_listener.h"
#include "platform/tests/pseudo_terminal.h"

namespace vl = velmora::link;
using vl::Bytes;
using vl::Deadline;
using vl::ReadStatus;

namespace {

using Pty = velmora::testing::PseudoTerminal;

using Listener = velmora::testing::LoopbackListener;

// Opens the pseudo-terminal's slave side at 57600 baud, one of the rates speedOf knows.
std::unique_ptr<vl::Link> serialOn(const Pty& pty) {
  velmora::platform::serial::LineSettings line;
  line.baud = 57600;
  auto opened = vl::openSerialLink(pty.slave, line);
  EXPECT_EQ(opened.error, vl::SerialOpenError::None);
  return std::move(opened.link);
}

// Everything a tap saw, as text: "S:hex ok|failed", "R:<status>:hex", "closed".
struct RecordingTap : vl::LinkTap {
  std::vector<std::string> seen;
  static std::string hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Two upper-case hex digits per byte, high nibble first: 0x0D gives "0D".
    for (auto b : bytes) text += "0123456789ABCDEF"[b >> 4], text += "0123456789ABCDEF"[b & 15];
    return text;
  }
  void sent(const vl::Link&, std::span<const std::uint8_t> bytes, bool ok) override {
    seen.push_back("S:" + hex(bytes) + (ok ? " ok" : " failed"));
  }
  void received(const vl::Link&, const vl::ReadResult& r) override {
    // The status is written as its enum value: Data 0, TimedOut 1, Closed 2, Failed 3.
    seen.push_back("R:" + std::to_string(int(r.status)) + ":" + hex(r.bytes));
  }
  void closed(const vl::Link&) override { seen.push_back("closed"); }
};

}  // namespace

TEST(SerialLink, OpenTellsWhyItFailed) {
  EXPECT_EQ(vl::openSerialLink("/dev/does-not-exist", {}).error, vl::SerialOpenError::CannotOpen);
  Pty pty;
  velmora::platform::serial::LineSettings odd;
  // 12345 has no speed code, so apply fails after the device opened and openSerialLink reports
  // SettingsRefused.
  odd.baud = 12345;
  auto opened = vl::openSerialLink(pty.slave, odd);
  EXPECT_EQ(opened.error, vl::SerialOpenError::SettingsRefused);
  EXPECT_EQ(opened.link, nullptr);
}

TEST(SerialLink, BytesBothWaysDeadlinesPurgeAndHangUp) {
  Pty pty;
  auto line = serialOn(pty);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind(), vl::LinkKind::Serial);
  RecordingTap tap;
  line->setTap(&tap);

  ASSERT_TRUE(line->write(Bytes {0x03, 0x0D, 0x0A, 0xFF, 0x00}));
  EXPECT_EQ(pty.take(5), (Bytes {0x03, 0x0D, 0x0A, 0xFF, 0x00}));

  pty.send({1, 2, 3, 4});
  // Capacity 2 takes the first two of the four bytes; the other two stay queued.
  auto got = line->read(2, Deadline(1000));
  EXPECT_EQ(got.status, ReadStatus::Data);
  EXPECT_EQ(got.bytes, (Bytes {1, 2}));
  EXPECT_EQ(line->queued(), 2);
  // purgeInput and queued do not reach the tap.
  line->purgeInput();
  EXPECT_EQ(line->queued(), 0);

  const auto start = velmora::platform::tickMs();
  EXPECT_EQ(line->read(16, Deadline(150)).status, ReadStatus::TimedOut);
  // The timed-out read lasted at least the 150 ms of its deadline.
  EXPECT_GE(velmora::platform::tickMs() - start, 150u);

  pty.hangUp();
  // After a hang-up the pseudo-terminal answers EIO, which readNow turns into 0 and read into
  // Closed.
  EXPECT_EQ(line->read(16, Deadline(1000)).status, ReadStatus::Closed);
  line->close();
  EXPECT_FALSE(line->isOpen());
  EXPECT_FALSE(line->write(Bytes {9}));
  // A closed link fails at once, without waiting.
  EXPECT_EQ(line->read(1, Deadline(0)).status, ReadStatus::Failed);

  // The write after close is still reported, as failed, and so is the failed read; the timed-out
  // and hang-up reads show as statuses 1 and 2 with no bytes.
  EXPECT_EQ(tap.seen, (std::vector<std::string> {"S:030D0AFF00 ok", "R:0:0102", "R:1:", "R:2:", "closed",
                                                 "S:09 failed", "R:3:"}));
}

TEST(SerialLink, APseudoTerminalHasNoModemLines) {
  Pty pty;
  auto line = serialOn(pty);
  vl::ModemInputs inputs;
  // The pseudo-terminal refuses both modem calls, which maps to NoSuchLine.
  EXPECT_EQ(line->setModemOutput(vl::ModemOutput::Dtr, true), vl::ModemAccess::NoSuchLine);
  EXPECT_EQ(line->readModemInputs(inputs), vl::ModemAccess::NoSuchLine);
}

TEST(TcpLink, BytesBothWaysAndTheEndOfTheConnection) {
  // Each test listens on its own loopback address.
  Listener listener("127.0.0.51");
  auto connection = vl::connectTcpLink(listener.address, listener.port, 1000);
  ASSERT_NE(connection, nullptr);
  const int peer = ::accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(connection->kind(), vl::LinkKind::Tcp);
  vl::ModemInputs inputs;
  EXPECT_EQ(connection->readModemInputs(inputs), vl::ModemAccess::NoSuchLine);

  ASSERT_TRUE(connection->write(Bytes {0x55, 0xAA}));
  std::uint8_t buf[8];
  EXPECT_EQ(::recv(peer, buf, sizeof buf, 0), 2);
  // Nothing has been sent yet, so the read ends at its 100 ms deadline.
  EXPECT_EQ(connection->read(8, Deadline(100)).status, ReadStatus::TimedOut);
  ASSERT_EQ(::send(peer, "\x01\x02\x03", 3, 0), 3);
  auto got = connection->read(8, Deadline(1000));
  EXPECT_EQ(got.bytes, (Bytes {1, 2, 3}));
  ::close(peer);
  // The peer's close ends the stream: receive gives 0 and read gives Closed.
  EXPECT_EQ(connection->read(8, Deadline(1000)).status, ReadStatus::Closed);
}

TEST(TcpLink, NoLinkWhenNobodyListens) {
  Listener listener("127.0.0.52");
  const auto address = listener.address;
  const auto port = listener.port;
  // The listener is stopped, so the connect is refused and no link comes back.
  listener.stop();
  EXPECT_EQ(vl::connectTcpLink(address, port, 1000), nullptr);
}

// Many links live at once, each with its own bytes: protocol libraries keep a
// table of open ports and connections.
TEST(Links, ManyStayOpenAtOnceAndKeepTheirOwnBytes) {
  constexpr int kPorts = 12;
  std::vector<std::unique_ptr<Pty>> ptys;
  std::vector<std::unique_ptr<vl::Link>> links;
  for (int i = 0; i < kPorts; ++i) {
    ptys.push_back(std::make_unique<Pty>());
    links.push_back(serialOn(*ptys.back()));
    ASSERT_NE(links.back(), nullptr);
  }
  Listener listener("127.0.0.53");
  std::vector<int> peers;
  for (int i = 0; i < 4; ++i) {
    links.push_back(vl::connectTcpLink(listener.address, listener.port, 1000));
    ASSERT_NE(links.back(), nullptr);
    peers.push_back(::accept(listener.fd, nullptr, nullptr));
  }
  // An adopted descriptor is a link like any other.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // The socket pair is adopted as Tcp because TcpLink reads it with recv.
  links.push_back(vl::adoptLink(pair[0], vl::LinkKind::Tcp));
  peers.push_back(pair[1]);

  for (int i = 0; i < kPorts; ++i) ptys[i]->send({std::uint8_t(i)});
  for (std::size_t i = 0; i < peers.size(); ++i) {
    const std::uint8_t b = std::uint8_t(100 + i);
    ASSERT_EQ(::send(peers[i], &b, 1, 0), 1);
  }
  for (std::size_t i = 0; i < links.size(); ++i) {
    // Links 0 to 11 are pseudo-terminals and get their index; link 12 and on get 100 plus their
    // place among the peers, so link 14 expects 102.
    const std::uint8_t expected = i < kPorts ? std::uint8_t(i) : std::uint8_t(100 + i - kPorts);
    EXPECT_EQ(links[i]->read(4, Deadline(1000)).bytes, Bytes {expected}) << i;
  }
  // Each peer then reads end of stream, 0 bytes.
  links.clear();  // closing every link closes its descriptor
  for (int peer : peers) {
    std::uint8_t b;
    EXPECT_EQ(::recv(peer, &b, 1, 0), 0);
    ::close(peer);
  }
}
