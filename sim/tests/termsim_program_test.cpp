// The termsim program as a newcomer runs it.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "posix_host.h"
#include "session_helpers.h"
#include "sim/card/wire.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// A file that could not be opened reads as an empty string.
std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Endpoints are reported in the order they were given: serial lines as COM1, COM2 with their pty
// paths, then LAN endpoints as address:1024.
TEST(TermsimProgram, ReportsItsEndpointsAndServesThemUntilSigterm) {
  const std::string ini = ::testing::TempDir() + "termsim_ports_" + std::to_string(::getpid()) + ".ini";
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "new:1,old:2", "--serial", "new:5", "--lan", "127.86.0.21=new",
                                      "--lan", "127.86.0.22=old", "--ports-ini", ini, "--quiet"});
  const auto com1 = termsim.read_output_line(5s);
  const auto com2 = termsim.read_output_line(5s);
  const std::regex pts_path("/dev/pts/[0-9]+");
  std::smatch found;
  ASSERT_TRUE(std::regex_match(com1, std::regex("serial COM1 /dev/pts/[0-9]+: new-type 1, old-type 2"))) << com1;
  ASSERT_TRUE(std::regex_match(com2, std::regex("serial COM2 /dev/pts/[0-9]+: new-type 5"))) << com2;
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.86.0.21:1024: new-type");
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.86.0.22:1024: old-type");

  // com2's path is copied out before `found` is used again for com1, because each search
  // overwrites its matches.
  std::regex_search(com2, found, pts_path);
  const std::string com2_path = found.str();
  std::regex_search(com1, found, pts_path);
  // The ini file maps each COM name to the pty path it reported.
  EXPECT_EQ(slurp(ini), "[Ports]\nCOM1=" + found.str() + "\nCOM2=" + com2_path + "\n");

  const auto serial = open_serial_like_host(com2_path);
  // Machine 5 is on the second serial line, which the ini file calls COM2.
  write_bytes(serial.get(), wake(5));
  EXPECT_EQ(read_bytes(serial.get(), 1), kNewTypeAnswer);
  const auto lan = connect_tcp("127.86.0.22", card::wire::kLanPort);
  write_bytes(lan.get(), wake(card::wire::kLanAddress));
  // The old-type LAN terminal answers the wake frame with an ACK byte.
  EXPECT_EQ(read_bytes(lan.get(), 1), kAckByte);

  termsim.signal(SIGTERM);
  // SIGTERM makes the program exit with status 0.
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  std::remove(ini.c_str());
}

TEST(TermsimProgram, StopsByItselfAfterTheGivenSeconds) {
  // With --seconds 1 the program exits with status 0 by itself, without a signal.
  ChildProcess termsim(TERMSIM_PATH, {"--lan", "127.86.0.23=new", "--seconds", "1"});
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.86.0.23:1024: new-type");
  EXPECT_EQ(termsim.wait_exit(5s), 0);
}

TEST(TermsimProgram, TakesTheFamilyQualifiedFormAlike) {
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "card:new:1,card:old:2", "--lan", "127.86.0.24=card:old",
                                      "--seconds", "1"});
  const auto com1 = termsim.read_output_line(5s);
  EXPECT_TRUE(std::regex_match(com1, std::regex("serial COM1 /dev/pts/[0-9]+: new-type 1, old-type 2"))) << com1;
  EXPECT_EQ(termsim.read_output_line(5s), "lan 127.86.0.24:1024: old-type");
  // The endpoint still answers inside its one second of running.
  const auto lan = connect_tcp("127.86.0.24", card::wire::kLanPort);
  write_bytes(lan.get(), wake(card::wire::kLanAddress));
  EXPECT_EQ(read_bytes(lan.get(), 1), kAckByte);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
}

// Each case, including no arguments and an unknown option, must exit with status 2 and print a
// reason starting with "termsim: " on stderr.
TEST(TermsimProgram, BadArgumentsExitWithStatus2AndAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--serial", "new:0"}, {"--lan", "10.1.2.3=new"}, {"--bogus"}, {"--serial", "card:new:0"},
      {"--lan", "127.0.0.2=card:mid"}};
  for (const auto& args : cases) {
    ChildProcess termsim(TERMSIM_PATH, args);
    // args[0] labels the failure, and the case with no arguments gets an empty label.
    EXPECT_EQ(termsim.wait_exit(5s), 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(termsim.read_error(1s).find("termsim: "), std::string::npos);
  }
}

}  // namespace
}  // namespace velsim
