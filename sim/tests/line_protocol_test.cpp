// The seam a device family plugs into, proved with a family that exists only
// here: a line protocol that answers every byte in upper case, says "READY"
// of its own accord once after its first answer and ends a TCP connection
// on '.', served through the core's transports alone.
#include "sim/core/line_protocol.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string>

#include "posix_host.h"
#include "sim/core/pty_transport.h"
#include "sim/core/tcp_transport.h"

namespace velsim {
namespace {
using namespace velsim::testing;

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

class UpperCaseProtocol : public LineProtocol {
 public:
  LineOutput answer(ByteView input) override {
    LineOutput out;
    for (const auto byte : input) {
      if (byte == '.') {
        out.hang_up = true;
        break;
      }
      const auto upper = static_cast<std::uint8_t>(std::toupper(byte));
      out.add(ByteView(&upper, 1));
    }
    answered_ = true;
    return out;
  }

  std::optional<std::chrono::milliseconds> unprompted_interval() const override {
    if (answered_ && !ready_said_) return std::chrono::milliseconds(10);
    return std::nullopt;
  }

  LineOutput unprompted() override {
    LineOutput out;
    if (answered_ && !ready_said_) {
      ready_said_ = true;
      out.add(text("READY"));
    }
    return out;
  }

 private:
  bool answered_ = false;
  bool ready_said_ = false;
};

// Makes the sessions and keeps the speaker of the latest one, so that a test
// can speak through it from its own thread.
struct UpperCaseFamily {
  std::atomic<LineSpeaker*> speaker{nullptr};
  std::atomic<int> sessions{0};

  LineProtocolFactory factory() {
    return [this](const LineContext& context) {
      speaker = &context.speaker;
      ++sessions;
      return std::make_unique<UpperCaseProtocol>();
    };
  }
};

// What every transport must do with the session it serves.
void expect_served(int host, UpperCaseFamily& family) {
  write_bytes(host, text("abc"));
  EXPECT_EQ(read_bytes(host, 8), text("ABCREADY")) << "answer first, then the unprompted word";
  write_bytes(host, text("x"));
  EXPECT_EQ(read_bytes(host, 6, kQuietPeriod), text("X")) << "READY is said once";
  family.speaker.load()->say(text("RING"));
  EXPECT_EQ(read_bytes(host, 4), text("RING")) << "spoken from another thread";
}

TEST(LineProtocolSeam, APtyLineServesOneSessionForItsWholeLife) {
  UpperCaseFamily family;
  PtyTransport line(family.factory());
  auto host = open_serial_like_host(line.path());
  expect_served(host.get(), family);

  write_bytes(host.get(), text("q.z"));
  EXPECT_EQ(read_bytes(host.get(), 1), text("Q"));
  host = open_serial_like_host(line.path());
  write_bytes(host.get(), text("k"));
  EXPECT_EQ(read_bytes(host.get(), 6, kQuietPeriod), text("K")) << "a hang-up leaves a serial line as it is";
  EXPECT_EQ(family.sessions, 1);
  EXPECT_EQ(line.received().bytes(), text("abcxq.zk"));
}

TEST(LineProtocolSeam, ATcpEndpointServesAFreshSessionPerConnection) {
  UpperCaseFamily family;
  TcpTransport endpoint("127.86.2.1", 0, family.factory());
  {
    const auto host = connect_tcp("127.86.2.1", endpoint.port());
    expect_served(host.get(), family);
    write_bytes(host.get(), text("q.z"));
    EXPECT_EQ(read_bytes(host.get(), 6), text("Q")) << "the session hung up: the connection ends";
  }
  const auto host = connect_tcp("127.86.2.1", endpoint.port());
  write_bytes(host.get(), text("k"));
  EXPECT_EQ(read_bytes(host.get(), 6), text("KREADY"));
  EXPECT_EQ(family.sessions, 2);
  EXPECT_EQ(endpoint.connections_accepted(), 2u);
  EXPECT_EQ(endpoint.received().bytes(), text("abcxq.zk"));
}

}  // namespace
}  // namespace velsim
