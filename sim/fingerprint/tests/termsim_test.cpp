// termsim running fingerprint terminals, as a host-library test starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "posix_host.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {
namespace {

using namespace velsim::testing;
namespace w = wire;

// Reads a whole file into one string. It is used for the ports INI file and the JSON dump that
// termsim writes.
std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One write, then a read of exactly kReplySize bytes. This only fits commands whose reply carries
// no data.
Bytes exchange(int fd, const Bytes& packet) {
  write_bytes(fd, packet);
  return read_bytes(fd, w::kReplySize);
}

TEST(FingerprintTermsim, ServesLinesAndEndpointsFilledWithRecords) {
  // The process id in the stem keeps test runs that happen at the same time from sharing files.
  const std::string stem = ::testing::TempDir() + "fingerprint_termsim_" + std::to_string(::getpid());
  const std::string ini = stem + ".ini";
  const std::string dump = stem + ".json";
  // COM1 gets two terminals: machine 1 with the default kind and machine 2 with kind 101. The LAN
  // endpoint shows up below as machine 1 with 0x0915 and kind 201. --records 3 fills the terminals
  // with records.
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "zx47v:1,zx47v:2:101", "--lan", "127.0.15.4=zx47v:0x0915",
                                      "--records", "3", "--ports-ini", ini, "--dump-json", dump, "--quiet"});
  // termsim prints one line for each serial line and each endpoint. The pty path changes from run
  // to run, so the regex captures it for the INI check and for opening the line.
  const auto com1 = termsim.read_output_line(5s);
  std::smatch found;
  ASSERT_TRUE(std::regex_match(
      com1, found,
      std::regex(R"(serial COM1 (/dev/pts/[0-9]+): zx47v 1 \(0x0913 kind 202\), zx47v 2 \(0x0731 kind 101\))")))
      << com1;
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.0.15.4:5005: zx47v 1 (0x0915 kind 201)");
  EXPECT_EQ(slurp(ini), "[Ports]\nCOM1=" + found[1].str() + "\n");

  {
    const auto line = open_serial_like_host(found[1].str());
    // Each exchange waits for its reply before the next write. So on a line shared by two
    // terminals, each reply can be matched to its machine.
    EXPECT_EQ(exchange(line.get(), command_packet(2, w::kReadCounter, 8)), reply(2, w::kAccepted, 3));
    // Three enrolments: templates 1 and 3, password 2.
    EXPECT_EQ(exchange(line.get(), command_packet(1, w::kReadCounter, 3)), reply(1, w::kAccepted, 2));
    EXPECT_EQ(exchange(line.get(), command_packet(1, w::kSetDoor, 6)), reply(1, w::kAccepted, 0));
  }
  {
    const auto lan = connect_tcp("127.0.15.4", 5005);
    // The LAN endpoint refuses commands with kNotLoggedIn until kLogin succeeds. After that, the
    // product code reply carries the 0x0915 from the command line in its top 16 bits.
    EXPECT_EQ(exchange(lan.get(), command_packet(1, w::kProductCode, 0)), reply(1, w::kRefused, w::kNotLoggedIn));
    EXPECT_EQ(exchange(lan.get(), command_packet(1, w::kLogin, 0)), reply(1, w::kAccepted, 0));
    EXPECT_EQ(exchange(lan.get(), command_packet(1, w::kProductCode, 0)), reply(1, w::kAccepted, 0x09150100));
  }

  // termsim writes the dump when it is stopped. It must exit with 0, and the dump must show
  // terminal 2's kind, the door set over the serial line, and a password enrolment from the filled
  // records.
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  const auto json = slurp(dump);
  EXPECT_NE(json.find("\"kind\": 101"), std::string::npos) << json;
  EXPECT_NE(json.find("\"door\": 6"), std::string::npos) << json;
  EXPECT_NE(json.find("\"kind\": \"password\""), std::string::npos) << json;
  std::remove(ini.c_str());
  std::remove(dump.c_str());
}

// With --modem the host dials before it reaches the terminals, and the dump
// carries the modem's object after the line's terminals.
TEST(FingerprintTermsim, ModemLineAnswersTheDialAndDumpsTheModem) {
  const std::string dump = ::testing::TempDir() + "fingerprint_termsim_modem_" + std::to_string(::getpid()) + ".json";
  // One terminal behind a modem on COM1, and no INI file.
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "zx47v:1", "--modem", "--dump-json", dump, "--quiet"});
  const auto com1 = termsim.read_output_line(5s);
  std::smatch found;
  ASSERT_TRUE(std::regex_match(com1, found, std::regex(R"(serial COM1 (/dev/pts/[0-9]+): .*)"))) << com1;
  {
    const auto line = open_serial_like_host(found[1].str());
    const std::string dial = "ATDT5550123\r";
    // The dial string ends with a carriage return. The modem answers "1\r" before any packet
    // reaches the terminal.
    write_bytes(line.get(), Bytes(dial.begin(), dial.end()));
    EXPECT_EQ(read_bytes(line.get(), 2), (Bytes{'1', '\r'}));
    EXPECT_EQ(exchange(line.get(), command_packet(1, w::kSetDoor, 4)), reply(1, w::kAccepted, 0));
  }
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  const auto json = slurp(dump);
  // Both texts are found by position, so the ordering check below needs the door of the line's
  // terminal to come before the modem's dialled list.
  const auto door = json.find("\"door\": 4");
  const auto modem = json.find("\"dialled\": [\"5550123\"]");
  EXPECT_NE(door, std::string::npos) << json;
  ASSERT_NE(modem, std::string::npos) << json;
  EXPECT_LT(door, modem) << json;
  std::remove(dump.c_str());
}

TEST(FingerprintTermsim, RefusesBadTerminalTexts) {
  // Each argument set must make termsim exit with status 2. The sets are: machine 0, kind 103,
  // machine 1 given twice on one line, and two LAN texts in forms other than the accepted
  // address=zx47v:hex one.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--serial", "zx47v:0"},
                                                                {"--serial", "zx47v:1:103"},
                                                                {"--serial", "zx47v:1,zx47v:1:101"},
                                                                {"--lan", "127.0.15.5=zx47v:1:202"},
                                                                {"--lan", "127.0.15.5=zx47v:abc"}}) {
    ChildProcess termsim(TERMSIM_PATH, args);
    EXPECT_EQ(termsim.wait_exit(5s), 2) << args[1];
  }
}

}  // namespace
}  // namespace velsim::fingerprint
