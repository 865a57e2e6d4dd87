// The packet line with a push queue, over one end of a socket pair whose
// other end plays the terminal: pushed records are taken out of the byte
// stream wherever they come, a reply is never a pushed record, and noise
// and split frames leave both intact.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "outside/zx30ser/tests/zx30_frames.h"
#include "zxnet/packets.h"

namespace zx30_test {
namespace {

namespace zx = velmora::zxnet;

class PushLine : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    link_ = velmora::link::adoptLink(fds[0], velmora::link::LinkKind::Tcp);
    terminal_ = fds[1];
    line_ = std::make_unique<zx::PacketLine>(*link_, buffer_, &queue_);
  }
  void TearDown() override {
    if (writer_.joinable()) writer_.join();
    ::close(terminal_);
  }

  void write(const Bytes& b) { ASSERT_EQ(::write(terminal_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
  // The chunks, 15 ms apart, from the terminal's side while the line waits.
  void writeLater(std::vector<Bytes> chunks) {
    writer_ = std::thread([this, chunks = std::move(chunks)] {
      for (const Bytes& c : chunks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        (void)!::write(terminal_, c.data(), c.size());
      }
    });
  }
  Bytes sent(std::size_t n) {
    Bytes b(n);
    EXPECT_EQ(::read(terminal_, b.data(), n), static_cast<ssize_t>(n));
    return b;
  }
  // Machine, sequence and first record byte of each queued record of
  // `machine`, oldest first, as the queue hands them out.
  std::vector<std::string> drainQueue(std::uint8_t machine) {
    std::vector<std::string> out;
    while (auto r = queue_.take(machine)) {
      out.push_back(std::to_string(r->machine) + "/" + std::to_string(r->value) + "/" + std::to_string(r->record[0]));
    }
    return out;
  }

  zx::PacketBuffer buffer_{};
  zx::PushQueue queue_;
  std::unique_ptr<velmora::link::Link> link_;
  std::unique_ptr<zx::PacketLine> line_;
  int terminal_ = -1;
  std::thread writer_;
};

struct StreamCase {
  const char* name;
  Bytes beforeSend;           // waiting on the link when the command goes out
  std::vector<Bytes> after;   // arriving while the reply is awaited
  std::size_t dataLength;     // data bytes asked for
  std::uint32_t replyValue;   // the reply expected
  std::vector<std::string> queued;  // machine 1's records afterwards
};

TEST_F(PushLine, RepliesAreFoundAmongPushedRecordsNoiseAndSplitFrames) {
  const Bytes push1 = pushed(1, 1, 0x10);
  const Bytes push2 = pushed(1, 2, 0x20);
  const Bytes reply = accepted(77);
  const Bytes dataReply = accepted(78, record(0x30));
  const StreamCase cases[] = {
      {"pushed before the command", push1, {reply}, 0, 77, {"1/1/16"}},
      {"pushed half before, half after the command", cut(push1, 0, 20), {cut(push1, 20, 34), reply}, 0, 77,
       {"1/1/16"}},
      {"a stale reply before the command", accepted(5), {reply}, 0, 77, {}},
      {"split push and reply", {}, {cut(push1, 0, 7), cat({cut(push1, 7, 34), cut(reply, 0, 3)}), cut(reply, 3, 10)},
       0, 77, {"1/1/16"}},
      {"pushed after the reply", {}, {cat({reply, push1})}, 0, 77, {"1/1/16"}},
      {"data reply between two pushes", {}, {push1, cat({dataReply, push2})}, 20, 78, {"1/1/16", "1/2/32"}},
      {"noise before the reply", {}, {Bytes{0x00, 0x13, 0xAA, 0x07, 0x55}, reply}, 0, 77, {}},
      {"a false pushed header", {}, {Bytes{0xAA, 0x55, 0x01, 0x02, 0x09}, reply}, 0, 77, {}},
      {"a pushed record with a wrong sum", {}, {cat({cut(push1, 0, 33), Bytes{0x00}}), reply}, 0, 77, {}},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.beforeSend);
    ASSERT_TRUE(line_->sendCommand({1, 0x80, 0, 0}, 0xFFFF, 0));
    sent(14);
    writeLater(c.after);
    Bytes data(c.dataLength, 0xEE);
    const auto got = line_->receive(data, 1000);
    writer_.join();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->accepted);
    EXPECT_EQ(got->value, c.replyValue);
    if (c.dataLength > 0) {
      EXPECT_EQ(data, record(0x30));
    }
    // What arrived after the reply is only taken by the next read.
    while (line_->receivePushed(9, 30)) {
    }
    EXPECT_EQ(drainQueue(1), c.queued);
  }
}

// A data reply's sum bytes may read as a reply mark; they are still the
// reply's, and the record right after them is not lost.
TEST_F(PushLine, TrailingBytesThatLookLikeAMarkStayWithTheirReply) {
  const Bytes data(86, 0xFF);  // sum 0x55AA: the trailing bytes are AA 55
  const Bytes reply = accepted(3, data);
  ASSERT_EQ(cut(reply, reply.size() - 2, reply.size()), (Bytes{0xAA, 0x55}));
  ASSERT_TRUE(line_->sendCommand({1, 0xB4, 0, 0}, 0, 86));
  sent(14);
  writeLater({cut(reply, 0, 98), cat({cut(reply, 98, 100), pushed(1, 4, 0x40)})});
  Bytes got(86);
  ASSERT_TRUE(line_->receive(got, 1000));
  EXPECT_EQ(got, data);
  const auto push = line_->receivePushed(1, 1000);
  ASSERT_TRUE(push.has_value());
  EXPECT_EQ(push->value, 4u);
  EXPECT_EQ(Bytes(push->record.begin(), push->record.end()), record(0x40));
}

TEST_F(PushLine, PushedRecordsComeOutPerMachineInArrivalOrder) {
  write(cat({pushed(2, 1, 0x50), pushed(1, 1, 0x60), refused(4), pushed(2, 2, 0x70), pushed(1, 2, 0x80)}));
  const auto first2 = line_->receivePushed(2, 500);
  ASSERT_TRUE(first2);
  EXPECT_EQ(first2->record[0], 0x50);
  const auto next2 = line_->receivePushed(2, 500);
  ASSERT_TRUE(next2);
  EXPECT_EQ(next2->record[0], 0x70) << "the reply nobody waited for is dropped, the record after it kept";
  EXPECT_EQ(drainQueue(1), (std::vector<std::string>{"1/1/96"}));
  EXPECT_EQ(line_->receivePushed(1, 500)->value, 2u);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(line_->receivePushed(1, 50));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// The start of a reply still arriving when the next command goes out
// answers the earlier packet: it is not taken as the next one's reply, and a
// record pushed with it is kept.
TEST_F(PushLine, AReplyStartedBeforeTheCommandIsNotItsAnswer) {
  const Bytes stale = accepted(5, record(0x11));
  const struct {
    const char* name;
    std::size_t before;  // bytes of the stale reply waiting when the command goes out
  } cases[] = {{"its mark only", 2}, {"part of its header", 6}, {"its header and some data", 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(cut(stale, 0, c.before));
    ASSERT_TRUE(line_->sendCommand({1, 0xB4, 0, 0}, 0, 20));
    sent(14);
    writeLater({cut(stale, c.before, stale.size()), pushed(1, 9, 0x22), accepted(77, record(0x33))});
    Bytes data(20);
    const auto got = line_->receive(data, 1000);
    writer_.join();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->value, 77u);
    EXPECT_EQ(data, record(0x33));
    EXPECT_EQ(drainQueue(1), (std::vector<std::string>{"1/9/34"}));
  }
}

// A terminal that never stops sending (noise, another machine's records)
// cannot hold a read or a send past its time-out.
TEST_F(PushLine, AChatteringTerminalCannotHoldTheLinePastTheTimeOut) {
  Bytes chatter;
  const Bytes piece = cat({Bytes{0x13, 0x00, 0xAA}, pushed(2, 1, 0x44)});
  for (int i = 0; i < 2000; ++i) chatter.insert(chatter.end(), piece.begin(), piece.end());
  std::atomic<bool> stop{false};
  writer_ = std::thread([&] {
    // Bounded, so that a line that waits for silence fails rather than hangs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (!stop && std::chrono::steady_clock::now() < end) {
      (void)!::send(terminal_, chatter.data(), chatter.size(), MSG_DONTWAIT);
    }
  });
  const auto within = [](auto call, int limitMs) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(limitMs);
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Bytes data(20);
  EXPECT_TRUE(within([&] { EXPECT_FALSE(line_->receive(data, 60)); }, 500));
  EXPECT_TRUE(within([&] { EXPECT_FALSE(line_->receivePushed(1, 60)); }, 500));
  EXPECT_TRUE(within([&] { EXPECT_TRUE(line_->sendCommand({1, 0x80, 0, 0}, 0xFFFF, 0)); }, 500));
  stop = true;
  writer_.join();
}

TEST_F(PushLine, OptionByteTravelsInEveryPacket) {
  ASSERT_TRUE(line_->sendCommand({7, 0x96, 0x01020304, 0x3B}, 0xFFFF, 0));
  EXPECT_EQ(sent(14), command(7, 0x96, 0x01020304, 0xFFFF, 0, 0x3B));
  const Bytes data = record(1);
  ASSERT_TRUE(line_->sendData({7, 0x98, 5, 0x0B}, 2, data));
  EXPECT_EQ(sent(14 + 2 + 20 + 2), dataPacket(7, 0x98, 5, 2, data, 0x0B));
}

}  // namespace
}  // namespace zx30_test
