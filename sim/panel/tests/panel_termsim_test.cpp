// termsim running panels, as a host-library test starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "posix_host.h"
#include "sim/panel/frames.h"
#include "sim/panel/records.h"
#include "sim/panel/wire.h"

namespace velsim::panels {
namespace {

using namespace velsim::testing;
namespace w = wire;

// Reads a whole file into a string.
std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PanelTermsim, ServesPanelsBehindAModemAndDumpsTheirState) {
  // The process id keeps the temporary file names apart between runs.
  const std::string stem = ::testing::TempDir() + "panel_termsim_" + std::to_string(::getpid());
  const std::string ini = stem + ".ini";
  const std::string dump = stem + ".json";
  const std::string records = stem + ".txt";
  // Site 1 card 12345 for panel 2 only, code byte 0x38; site 2 card 7 for every panel.
  std::ofstream(records) << "00112345 2024-12-31 23:59:59 2 0x38\n00200007 2025-01-01 08:00\n";
  // Runs one serial line with panel 1 and old panel 2 behind a modem, with three generated records
  // plus the filed ones. termsim also writes the ports file and a JSON dump, which is read after
  // it exits.
  ChildProcess termsim(TERMSIM_PATH, {"--serial", "panel:1,panel:old:2", "--modem", "--records", "3",
                                      "--record-file", records, "--ports-ini", ini, "--dump-json", dump, "--quiet"});
  const auto com1 = termsim.read_output_line(5s);
  std::smatch found;
  // The first output line names COM1 and its pseudo-terminal path. The path is captured for
  // opening the port and for checking the ports file.
  ASSERT_TRUE(std::regex_match(com1, found,
                               std::regex("serial COM1 (/dev/pts/[0-9]+): modem: panel 1, old panel 2")))
      << com1;
  const std::string path = found[1].str();
  EXPECT_EQ(slurp(ini), "[Ports]\nCOM1=" + path + "\n");

  const auto host = open_serial_like_host(path);
  const std::string dial = "ATDT777\r";
  write_bytes(host.get(), Bytes(dial.begin(), dial.end()));
  EXPECT_EQ(read_bytes(host.get(), 2), (Bytes{'1', '\r'}));
  // Index 2 is the last of the three generated records, so generated records come before filed
  // ones.
  write_bytes(host.get(), request_frame(2, w::kRecord, Bytes{0, 2}));
  const auto third = generate_records(3, Generation::Older)[2];
  // The reply is 15 bytes: preamble, address, status, nine record bytes and the check, with panel
  // 2 answering in the older layout.
  EXPECT_EQ(read_bytes(host.get(), 15), reply_frame(2, w::kRecord, older_transaction_bytes(third)));
  write_bytes(host.get(), request_frame(2, w::kRecord, Bytes{0, 3}));
  const auto filed = transaction(1, 12345, DateTime{2024, 12, 31, 23, 59, 59, 0}, 0x38);
  // Index 3 on panel 2 is the site-1 record from the file, with its code byte.
  EXPECT_EQ(read_bytes(host.get(), 15), reply_frame(2, w::kRecord, older_transaction_bytes(filed)));
  write_bytes(host.get(), request_frame(1, w::kRecord, Bytes{0, 3}));
  // Panel 1 did not get the site-1 record, so its index 3 is the site-2 card. The missing seconds
  // and code become 0.
  const auto for_all = transaction(2, 7, DateTime{2025, 1, 1, 8, 0, 0, 0}, 0);
  EXPECT_EQ(read_bytes(host.get(), 15), reply_frame(1, w::kRecord, transaction_bytes(for_all)));

  // Stopping with SIGTERM must give exit status 0 and leave a dump naming the older panel and the
  // dialled number.
  termsim.signal(SIGTERM);
  EXPECT_EQ(termsim.wait_exit(5s), 0);
  const auto json = slurp(dump);
  EXPECT_NE(json.find("\"generation\": \"older\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"dialled\": [\"777\"]"), std::string::npos) << json;
  std::remove(ini.c_str());
  std::remove(dump.c_str());
  std::remove(records.c_str());
}

TEST(PanelTermsim, RefusesBadPanelTexts) {
  // Each of these texts must make termsim exit with status 2: an address above 128, an unknown
  // generation word, a panel given with --lan, and two panels at address 1 on one line.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--serial", "panel:129"}, {"--serial", "panel:mid:1"}, {"--lan", "127.0.0.2=panel:1"},
           {"--serial", "panel:1,panel:new:1"}}) {
    ChildProcess termsim(TERMSIM_PATH, args);
    EXPECT_EQ(termsim.wait_exit(5s), 2) << args[1];
  }
}

}  // namespace
}  // namespace velsim::panels
