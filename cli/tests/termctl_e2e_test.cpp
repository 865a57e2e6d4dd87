// termctl as a script calls it: exit statuses, what it prints, and what
// reaches simulated terminals.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/tests/temp_folder.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/tcp_endpoint.h"

namespace {

struct Outcome {
  int status;
  std::string output;  // standard output and error together
};

class Termctl : public ::testing::Test {
 protected:
  static constexpr const char* kIp = "127.0.8.1";

  void SetUp() override {
    ::setenv("VELMORA_HOME", home_.path().c_str(), 1);
    std::string ports = "[Ports]\nCOM1=" + line_.path() + "\n";
    for (int p = 2; p <= 8; ++p) ports += "COM" + std::to_string(p) + "=/nonexistent/" + std::to_string(p) + "\n";
    std::ofstream(home_.path() + "ports.ini") << ports;
  }

  Outcome run(const std::string& args) {
    const std::string command = std::string(TERMCTL_PATH) + " --quiet " + args + " 2>&1";
    Outcome r {-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) r.output += buf;
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  velsim::CardTerminal& newType() { return line_.terminal(1); }
  velsim::CardTerminal& oldType() { return line_.terminal(2); }

  TempFolder home_;
  velsim::PtyLine line_ {{std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1),
                          std::make_shared<velsim::CardTerminal>(velsim::Generation::OldType, 2)}};
};

}  // namespace

TEST_F(Termctl, ExitStatusesAndMessages) {
  velsim::TcpEndpoint lan {kIp, std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1)};
  struct Case { std::string args; int status; std::string says; };
  const Case cases[] = {
      {"--machine 1 info", 0, "new-type terminal"},
      {"--machine 2 info", 0, "old-type terminal"},
      {std::string("--ip ") + kIp + " info", 0, "new-type terminal"},
      {"--machine 9 info", 1, "After transmits the initial,Has not received to ACK! (-10)"},
      {"--ip 127.0.8.2 info", 1, "Cannot connect the IP address! (-4)"},
      {"--machine 1 set mode 1", 0, "mode set"},
      {"--machine 1 set mode 300", 1, "not available"},
      {"--machine 1 set nosuch 1", 2, "unknown setting"},
      {"--port 9 info", 2, "--port takes 1 to 8"},
      {"--machine 1 bogus", 2, "unknown command"},
      {"--machine 1 download", 0, "no records"},
      {"--machine 1 time 2026-12-13 10:11:12", 0, "clock set to 2026-12-13 10:11:12"},
      {"--machine 1 time tomorrow", 2, "YYYY-MM-DD"},
      {"download --help", 0, "usage: termctl"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_EQ(newType().snapshot().clock.last_set(), (velsim::DateTime {2026, 12, 13, 10, 11, 12, 0}));
}

TEST_F(Termctl, DownloadsIntoTheRecordFile) {
  newType().update([](velsim::TerminalState& s) { s.records.add({806157, {2007, 4, 18, 8, 5, 0, 3}, 1, 0}); });
  const Outcome r = run("--machine 1 download");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 records saved in " + home_.path() + "KQREC.TXT"), std::string::npos) << r.output;
  std::ifstream in(home_.path() + "KQREC.TXT");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "000080615708:052007041801\r");
}

TEST_F(Termctl, RosterFromCsvOverTheBulkTransfer) {
  std::ofstream(home_.path() + "staff.csv") << "card,staff,name\n1001,1,张三\n1002,,Li\n";
  const Outcome sent = run("--machine 1 roster " + home_.path() + "staff.csv --clear");
  EXPECT_EQ(sent.status, 0) << sent.output;
  EXPECT_NE(sent.output.find("2 of 2 entries sent"), std::string::npos) << sent.output;
  const auto names = newType().snapshot().rosters.names;
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names.at(1001), (velsim::Bytes {0xD5, 0xC5, 0xC8, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF}));

  // Old-type terminals take names and staff numbers one by one.
  EXPECT_EQ(run("--machine 2 roster " + home_.path() + "staff.csv").status, 0);
  const auto old = oldType().snapshot().rosters.old_data;
  ASSERT_EQ(old.size(), 3u);  // two names, one staff number
  EXPECT_EQ(old[1], (std::pair<std::uint8_t, velsim::Bytes> {16, {0x03, 0xE9, 0, 1}}));

  std::ofstream(home_.path() + "bad.csv") << "1001,70000,x\n";
  const Outcome bad = run("--machine 1 roster " + home_.path() + "bad.csv");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("bad.csv:1"), std::string::npos) << bad.output;
}
