// Record dialogues through the transports: pacing on a serial line, a LAN
// terminal that drops the connection or pushes real-time punches, and
// termsim's record options.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "child_process.h"
#include "posix_host.h"
#include "session_helpers.h"
#include "sim/card/pty_line.h"
#include "sim/card/punches.h"
#include "sim/card/tcp_endpoint.h"
#include "sim/card/wire.h"
#include "sim/core/line_pacer.h"

namespace velsim {
namespace {
using namespace velsim::testing;
using Clock = std::chrono::steady_clock;
// LAN wake frames carry this address, not a machine number.
constexpr auto kLan = card::wire::kLanAddress;

// A terminal with machine number 1 that holds `count` generated punches; it is shared because
// PtyLine and TcpEndpoint take shared pointers.
std::shared_ptr<CardTerminal> with_punches(Generation generation, std::size_t count) {
  auto terminal = std::make_shared<CardTerminal>(generation, 1);
  store_punches(*terminal, generate_punches(count, 1));
  return terminal;
}

// duration_cast truncates, so the lower bounds below are checked against whole milliseconds.
std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST(LinePacer, WireTimeIsTenBitsAByte) {
  // Each byte is 10 bits on the wire: 576 × 10 = 5760 bits at 57600 baud is 100 ms; a baud of 0
  // gives no delay.
  EXPECT_EQ(LinePacer::wire_time(576, 57600), std::chrono::milliseconds(100));
  EXPECT_EQ(LinePacer::wire_time(1000, 0), Clock::duration::zero());
}

TEST(PacedLine, RepliesTakeTheWireTimeOfBothDirectionsAndFramesOfOneReplyComeAGapApart) {
  // At 2400 baud and 10 bits a byte, 240 bytes go through each second, which is about 4.17 ms a
  // byte.
  PtyLine line({with_punches(Generation::NewType, 1)}, 2400);  // 4.17 ms a byte
  const auto port = open_serial_like_host(line.path());
  auto start = Clock::now();
  write_bytes(port.get(), wake(1));
  EXPECT_EQ(read_bytes(port.get(), 1), kNewTypeAnswer);
  // A 14-byte wake frame plus a 1-byte answer is 15 × 4.17 ≈ 62.5 ms, so the wait must be at least
  // 62 ms.
  EXPECT_GE(since(start), std::chrono::milliseconds(62)) << "14 bytes in, 1 out";

  start = Clock::now();
  write_bytes(port.get(), command_frame(1, 131, 0, 0));
  EXPECT_EQ(read_bytes(port.get(), 9).size(), 9u);
  // This is measured when the host has finished reading the status reply, and the count frame is
  // timed from here.
  const auto status_at = since(start);
  // 10 bytes in plus 9 out is 19 × 4.17 ≈ 79 ms.
  EXPECT_GE(status_at, std::chrono::milliseconds(79)) << "10 bytes in, 9 out";
  EXPECT_EQ(read_bytes(port.get(), 14).size(), 14u);
  // A gap, then 14 bytes (58 ms), less however late the host read the status reply.
  EXPECT_GE(since(start) - status_at, kPieceGap + std::chrono::milliseconds(40));
}

TEST(LanDownload, TerminalDropsTheConnectionAfterKRecords) {
  TcpEndpoint endpoint("127.86.1.1", with_punches(Generation::NewType, 3));
  // Armed with 1, the terminal hangs up after one record although it holds three.
  endpoint.terminal().faults().hang_up_after_records.arm(1);
  const auto link = connect_tcp("127.86.1.1", endpoint.port());
  write_bytes(link.get(), wake(kLan));
  ASSERT_EQ(read_bytes(link.get(), 1), kNewTypeAnswer);
  write_bytes(link.get(), command_frame(1, 131, 0, 0));
  // Command 131 answers with a 9-byte status frame followed by a 14-byte frame.
  const auto count = read_bytes(link.get(), 9 + 14);
  ASSERT_EQ(count.size(), 23u);
  // count[10] is byte 1 of the 14-byte frame, which starts right after the 9-byte status frame.
  write_bytes(link.get(), encode_new_frame(2, acknowledge_body(count[10])));
  const auto record = read_bytes(link.get(), 22);
  ASSERT_EQ(record.size(), 22u);
  // record[1] is the same byte of the record frame.
  write_bytes(link.get(), encode_new_frame(3, acknowledge_body(record[1])));
  std::uint8_t byte = 0;
  // read returns 0 at end of stream, so the terminal closed the connection and is not just slow.
  EXPECT_EQ(::read(link.get(), &byte, 1), 0) << "the connection ends";
}

TEST(LanRealtime, EachNewPunchArrivesInAFrameOfItsOwn) {
  TcpEndpoint endpoint("127.86.1.2", std::make_shared<CardTerminal>(Generation::NewType, 1));
  const auto link = connect_tcp("127.86.1.2", endpoint.port());
  write_bytes(link.get(), wake(kLan));
  ASSERT_EQ(read_bytes(link.get(), 1), kNewTypeAnswer);
  write_bytes(link.get(), command_frame(1, 132, 0, 0));
  ASSERT_EQ(read_bytes(link.get(), 9), status_frame(1, kStatusDone));
  // With nothing punched, reading one byte until kQuietPeriod runs out gives no reply.
  EXPECT_EQ(read_bytes(link.get(), 1, kQuietPeriod), kNoReply) << "no punch yet";
  punch_now(endpoint.terminal(), 4242);
  const auto pushed = read_bytes(link.get(), 25);
  ASSERT_EQ(pushed.size(), 25u);
  EXPECT_EQ(pushed[5], 0x34);
  // Bytes 9 to 12 hold the card number 4242 high byte first: 0x1092 = 4096 + 146 = 4242.
  EXPECT_EQ(Bytes(pushed.begin() + 9, pushed.begin() + 13), (Bytes{0, 0, 0x10, 0x92}));
}

// A file that could not be opened reads as an empty string, so the polling loop below keeps
// waiting.
std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TermsimRecords, StoresGeneratedAndFilePunchesAndDumpsStateOnSigusr1) {
  // The process id in the name keeps runs that share a temp directory apart.
  const std::string base = ::testing::TempDir() + "termsim_records_" + std::to_string(::getpid());
  // One punch in the record file; its flag 0x80 shows in the dump as 128.
  std::ofstream(base + ".txt") << "806157 2007-04-18 08:05:30 - 0x80\n";
  ChildProcess termsim(TERMSIM_PATH, {"--lan", "127.86.1.3=old", "--records", "2", "--record-file", base + ".txt",
                                      "--card-length", "10", "--dump-json", base + ".json", "--quiet"});
  // The first output line shows the LAN endpoint is up before the signal is sent.
  ASSERT_EQ(termsim.read_output_line(5s), "lan 127.86.1.3:1024: old-type");
  termsim.signal(SIGUSR1);
  std::string json;
  // The dump is written while the test runs, so the file is polled up to 100 × 20 ms = 2 s until
  // "]}" shows it is complete.
  for (int i = 0; i < 100 && json.find("]}") == std::string::npos; ++i) {
    std::this_thread::sleep_for(20ms);
    json = slurp(base + ".json");
  }
  EXPECT_NE(json.find("\"old_card_length\": 10"), std::string::npos) << json;
  EXPECT_NE(json.find("\"time\": \"2015-03-02 07:01:01\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"card\": 806157, \"time\": \"2007-04-18 08:05:30\", \"machine\": 1, \"flag\": 128"),
            std::string::npos)
      << json;

  // Records downloaded and cleared meanwhile show in the dump at the end.
  const auto link = connect_tcp("127.86.1.3", card::wire::kLanPort);
  write_bytes(link.get(), wake(kLan));
  // The old-type terminal answers the wake frame with an ACK byte, not the new-type answer.
  ASSERT_EQ(read_bytes(link.get(), 1), kAckByte);
  write_bytes(link.get(), kNak);
  EXPECT_EQ(read_bytes(link.get(), 8).size(), 8u);
  // Each ACK byte fetches the next frame, first 30 bytes and then 18 bytes.
  for (std::size_t expected : {5u + 24 + 1, 5u + 12 + 1}) {  // three 8-byte records, then the end frame
    write_bytes(link.get(), kAckByte);
    EXPECT_EQ(read_bytes(link.get(), expected).size(), expected);
  }
  // The last ACK is for the end frame, and the pause gives termsim time to act on it before
  // SIGTERM.
  write_bytes(link.get(), kAckByte);
  std::this_thread::sleep_for(kQuietPeriod);
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  // The dump written as the program stops shows no stored records after the download.
  EXPECT_NE(slurp(base + ".json").find("\"stored\": []"), std::string::npos);
  std::remove((base + ".txt").c_str());
  std::remove((base + ".json").c_str());
}

}  // namespace
}  // namespace velsim
