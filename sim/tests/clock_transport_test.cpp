// A host reaching clocks through a pseudo-terminal line shared by several
// IDs, a paced line, a loopback TCP endpoint and the termsim program.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "clock_helpers.h"
#include "posix_host.h"
#include "sim/clock/pty_line.h"
#include "sim/clock/stream_frames.h"
#include "sim/clock/tcp_endpoint.h"
#include "sim/clock/wire.h"
#include "sim/core/line_pacer.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;
using velsim::testing::connect_tcp;
using velsim::testing::kQuietPeriod;
using velsim::testing::open_serial_like_host;
using velsim::testing::read_bytes;
using velsim::testing::write_bytes;
using namespace std::chrono_literals;

// Builds a clock of the usual configuration for the model, filled with `records` generated records
// that match its model.
std::shared_ptr<ClockDevice> clock_of(unsigned model, unsigned id, std::size_t records = 0) {
  auto clock = std::make_shared<ClockDevice>(id, usual_model(model));
  clock->store(generate_records(records, clock->snapshot().model));
  return clock;
}

// One pty line carries clocks with IDs 1 and 0x0123. The byte counts read are the reply text plus
// the end character, plus one check byte for the 547.
TEST(ClockPtyLine, HostTalksToEachClockOnTheLineByItsId) {
  PtyLine line({clock_of(735, 1, 3), clock_of(547, 0x0123)});
  const auto port = open_serial_like_host(line.path());
  write_bytes(port.get(), command("CALL0123"));
  EXPECT_EQ(read_bytes(port.get(), 5), reply("#OK", true));
  write_bytes(port.get(), command("CALL01"));
  EXPECT_EQ(read_bytes(port.get(), 4), reply("#OK", false));
  write_bytes(port.get(), command("CI01"));
  // CI01 reports the number of records, so it shows the 3 stored in clock_of(735, 1, 3).
  EXPECT_EQ(read_bytes(port.get(), 2), reply("3", false));

  // CK is sent with no end character, so the line answers only after the host has been quiet. The
  // reply has no check byte because the 735 is the clock called last.
  write_bytes(port.get(), bytes_of("CK"));
  EXPECT_EQ(text_of(read_bytes(port.get(), 20)), "PELLOW,735C,Ver1.30!")
      << "a text without end character is answered once the host falls quiet";

  write_bytes(port.get(), command("CALW"));
  EXPECT_EQ(text_of(read_bytes(port.get(), 8)), "01!0123!");
  // Waits until the line has logged all the CALW bytes, so the 547's command log is complete
  // before it is read.
  EXPECT_TRUE(line.received().wait_for_size(command("CALW").size(), 1s));
  EXPECT_EQ(line.clock(0x0123).snapshot().commands_run, (std::vector<std::string>{"CALL", "CALW"}));
  // line.clock() looks a clock up by its ID and not by its position, so 2 matches nothing and
  // throws.
  EXPECT_THROW(line.clock(2), std::out_of_range);
}

// A block of the stream takes its wire time, and its frames come one after
// another as they cross: the host has the first long before the block's end.
TEST(ClockPtyLine, PacedLineSendsTheStreamFrameByFrameAtItsWireTime) {
  constexpr unsigned kBaud = 19200;
  constexpr std::size_t kFrame = 32;
  PtyLine line({clock_of(547, 1, 40)}, kBaud);
  const auto port = open_serial_like_host(line.path());
  write_bytes(port.get(), command("CALL01"));
  ASSERT_EQ(read_bytes(port.get(), 5), reply("#OK", true));
  write_bytes(port.get(), command("CA9"));
  ASSERT_EQ(read_bytes(port.get(), 7), stream_header(1, 40));
  const auto start = std::chrono::steady_clock::now();
  write_bytes(port.get(), stream_ack(1));
  auto block = read_bytes(port.get(), kFrame, 5s);
  const auto first_frame_took = std::chrono::steady_clock::now() - start;
  append(block, read_bytes(port.get(), 40 * kFrame + 4 - kFrame, 5s));
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(read_stream_block(block, 16));
  // The whole block must take at least its wire time and no more than 500 ms beyond it. The first
  // frame must arrive within half of that time, which shows the frames are paced one by one rather
  // than sent as a single block.
  const auto wire_time = LinePacer::wire_time(block.size() + 4, kBaud);
  EXPECT_GE(took, wire_time);
  EXPECT_LT(took, wire_time + 500ms);
  EXPECT_LT(first_frame_took, wire_time / 2);
}

// Port 0 lets the endpoint pick a port, read back through port(). The first connection reads all 5
// records with CA2, 16 bytes each plus 2, and confirms with "OVER".
TEST(ClockTcpEndpoint, ServesConnectionsOneAfterAnotherAndKeepsTheReadMark) {
  TcpEndpoint endpoint("127.0.3.1", clock_of(547, 9, 5), 0);
  {
    const auto link = connect_tcp("127.0.3.1", endpoint.port());
    write_bytes(link.get(), command("CALL09"));
    EXPECT_EQ(read_bytes(link.get(), 5), reply("#OK", true));
    write_bytes(link.get(), command("CA2"));
    EXPECT_EQ(read_bytes(link.get(), 5 * 16 + 2).size(), 5 * 16 + 2u);
    write_bytes(link.get(), bytes_of("OVER"));
    // Waits until the endpoint has received every byte, OVER included, before the socket is
    // closed, so the read mark is surely set when the second connection arrives.
    ASSERT_TRUE(endpoint.received().wait_for_size(command("CALL09").size() + command("CA2").size() + 4, 1s));
  }
  const auto link = connect_tcp("127.0.3.1", endpoint.port());
  write_bytes(link.get(), command("CI01"));
  // The second connection must call again. Afterwards CI01 reports 0 records, because the read
  // mark kept from the first connection is past all 5.
  EXPECT_EQ(read_bytes(link.get(), 1, kQuietPeriod), Bytes{}) << "a new connection starts uncalled";
  write_bytes(link.get(), command("CALL09"));
  EXPECT_EQ(read_bytes(link.get(), 5), reply("#OK", true));
  write_bytes(link.get(), command("CI01"));
  EXPECT_EQ(read_bytes(link.get(), 3), reply("0", true));
  EXPECT_EQ(endpoint.connections_accepted(), 2u);
  // An endpoint built without a port listens on wire::kTcpPort.
  EXPECT_EQ(wire::kTcpPort, TcpEndpoint("127.0.3.2", clock_of(547, 1)).port());
}

// Reads the whole file into a string, which comes out empty if the file cannot be opened.
std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Termsim prints one line per serial line and per LAN address, with the pty path matched by a
// regex. The LAN clock is then reached at wire::kTcpPort.
TEST(ClockTermsim, RunsClocksOnSerialLinesAndLanAndDumpsTheirState) {
  const std::string dump = ::testing::TempDir() + "clock_state_" + std::to_string(::getpid()) + ".json";
  velsim::testing::ChildProcess termsim(
      TERMSIM_PATH, {"--serial", "clock:547:1,clock:384:300", "--lan", "127.0.3.3=clock:435:7:r0", "--records",
                     "3", "--dump-json", dump, "--quiet"});
  const auto com1 = termsim.read_output_line(5s);
  ASSERT_TRUE(std::regex_match(com1, std::regex("serial COM1 (/dev/pts/[0-9]+): clock 547 id 1, clock 384 id 300")))
      << com1;
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.0.3.3:5005: clock 435 id 7");

  const auto lan = connect_tcp("127.0.3.3", wire::kTcpPort);
  write_bytes(lan.get(), command("CALL07"));
  EXPECT_EQ(read_bytes(lan.get(), 5), reply("#OK", true));
  write_bytes(lan.get(), command("CK"));
  EXPECT_EQ(read_bytes(lan.get(), 32), reply("PELLOW,435D,Ver2.10,2012-06-18", true));
  write_bytes(lan.get(), command("CB"));
  ASSERT_EQ(read_bytes(lan.get(), 35).size(), 35u);

  // SIGTERM must end termsim with status 0 after it has written the JSON dump. The dump is
  // expected to list the 384 with ID 300 and to show a read mark of 1 beside the 3 records given
  // by --records.
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  const auto state = slurp(dump);
  EXPECT_NE(state.find("\"id\": 300, \"model\": 384"), std::string::npos) << state;
  EXPECT_NE(state.find("\"stored\": 3, \"read_mark\": 1"), std::string::npos) << state;
  std::remove(dump.c_str());

  // 70000 is above 0xFFFF (65535), the largest two-byte ID, and termsim rejects it with exit
  // status 2.
  velsim::testing::ChildProcess bad(TERMSIM_PATH, {"--serial", "clock:547:70000"});
  EXPECT_EQ(bad.wait_exit(5s), 2);
}

}  // namespace
}  // namespace velsim::clocks
