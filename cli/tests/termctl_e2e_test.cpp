// termctl as a script calls it: exit statuses, what it prints, and what
// reaches simulated terminals.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/tests/temp_folder.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/tcp_endpoint.h"

namespace {

// The status stays -1 when popen fails or the child does not exit normally, so it can never match
// an expected status.
struct Outcome {
  int status;
  std::string output;  // standard output and error together
};

// Each test gets a temporary host folder set as VELMORA_HOME, and a pseudo-terminal line with two
// simulated terminals. Machine 1 on that line is new-type and machine 2 is old-type.
class Termctl : public ::testing::Test {
 protected:
  // A loopback address on which a test can put a simulated LAN terminal.
  static constexpr const char* kIp = "127.0.8.1";

  // Members are built before SetUp runs, so line_.path() already exists when ports.ini is written.
  void SetUp() override {
    ::setenv("VELMORA_HOME", home_.path().c_str(), 1);
    std::string ports = "[Ports]\nCOM1=" + line_.path() + "\n";
    // COM2 to COM8 point at paths that do not exist, so a port search starting at COM1 can reach
    // only the simulated line.
    for (int p = 2; p <= 8; ++p) ports += "COM" + std::to_string(p) + "=/nonexistent/" + std::to_string(p) + "\n";
    std::ofstream(home_.path() + "ports.ini") << ports;
  }

  Outcome run(const std::string& args) {
    // --quiet is always passed so the progress bar draws nothing into the captured text. 2>&1
    // joins error output to standard output, so messages from either can be searched.
    const std::string command = std::string(TERMCTL_PATH) + " --quiet " + args + " 2>&1";
    Outcome r {-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) r.output += buf;
    const int status = ::pclose(pipe);
    // The exit code is read only for a normal exit; a signal or crash gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  // Reaches the simulated terminals by the machine numbers they were built with.
  velsim::CardTerminal& newType() { return line_.terminal(1); }
  velsim::CardTerminal& oldType() { return line_.terminal(2); }

  TempFolder home_;
  velsim::PtyLine line_ {{std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1),
                          std::make_shared<velsim::CardTerminal>(velsim::Generation::OldType, 2)}};
};

}  // namespace

TEST_F(Termctl, ExitStatusesAndMessages) {
  // This endpoint lives only for this test and answers at kIp as a new-type machine 1.
  velsim::TcpEndpoint lan {kIp, std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1)};
  struct Case { std::string args; int status; std::string says; };
  // Status 0 is success and status 1 a failure reported by the library with its text and code.
  // Status 2 is a usage error. Machine 9 has no simulated terminal on the line, and nothing
  // listens at 127.0.8.2.
  const Case cases[] = {
      {"--machine 1 info", 0, "new-type terminal"},
      {"--machine 2 info", 0, "old-type terminal"},
      {std::string("--ip ") + kIp + " info", 0, "new-type terminal"},
      {"--machine 9 info", 1, "After transmits the initial,Has not received to ACK! (-10)"},
      {"--ip 127.0.8.2 info", 1, "Cannot connect the IP address! (-4)"},
      {"--machine 1 set mode 1", 0, "mode set"},
      {"--machine 1 set mode 300", 2, "mode takes 0..255, not 300"},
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
  // Among these cases only the time command sets the clock, so the clock's last setting must be
  // the one sent by that case.
  EXPECT_EQ(newType().snapshot().clock.last_set(), (velsim::DateTime {2026, 12, 13, 10, 11, 12, 0}));
}

TEST_F(Termctl, DownloadsIntoTheRecordFile) {
  // One punch for card 806157 on 2007-04-18 at 08:05 is put into the terminal before the download.
  newType().update([](velsim::TerminalState& s) { s.records.add({806157, {2007, 4, 18, 8, 5, 0, 3}, 1, 0}); });
  const Outcome r = run("--machine 1 download");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 records saved in " + home_.path() + "KQREC.TXT"), std::string::npos) << r.output;
  std::ifstream in(home_.path() + "KQREC.TXT");
  std::string line;
  std::getline(in, line);
  // getline removes only "\n", so the "\r" left at the end shows that the record file uses CRLF
  // line ends. The expected line holds the card zero-padded to ten digits, then 08:05, then
  // 20070418.
  EXPECT_EQ(line, "000080615708:052007041801\r");
}

TEST_F(Termctl, RosterFromCsvOverTheBulkTransfer) {
  // The header line is skipped, and "1002,,Li" has an empty staff number, which is allowed.
  std::ofstream(home_.path() + "staff.csv") << "card,staff,name\n1001,1,张三\n1002,,Li\n";
  const Outcome sent = run("--machine 1 roster " + home_.path() + "staff.csv --clear");
  EXPECT_EQ(sent.status, 0) << sent.output;
  EXPECT_NE(sent.output.find("2 of 2 entries sent"), std::string::npos) << sent.output;
  const auto names = newType().snapshot().rosters.names;
  ASSERT_EQ(names.size(), 2u);
  // The expected bytes are the GBK encoding of 张三 followed by 0xFF filler up to eight bytes.
  EXPECT_EQ(names.at(1001), (velsim::Bytes {0xD5, 0xC5, 0xC8, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF}));

  // Old-type terminals take names and staff numbers one by one.
  EXPECT_EQ(run("--machine 2 roster " + home_.path() + "staff.csv").status, 0);
  const auto old = oldType().snapshot().rosters.old_data;
  // The count is three because card 1002 has a name but no staff number.
  ASSERT_EQ(old.size(), 3u);  // two names, one staff number
  // 0x03, 0xE9 is card 1001 in big-endian order, followed by staff number 1 in two bytes.
  EXPECT_EQ(old[1], (std::pair<std::uint8_t, velsim::Bytes> {16, {0x03, 0xE9, 0, 1}}));

  // A byte-order mark, CRLF lines, a blank line, a card without a name and a
  // card above 2^31.
  std::ofstream(home_.path() + "cards.csv") << "\xEF\xBB\xBF" "card,staff,name\r\n1003,2,Wu\r\n\r\n4000000000\r\n";
  // --cards sends only the card numbers. The carriage returns, the blank line and the mark at the
  // front are all stripped by the reader.
  const Outcome cards = run("--machine 1 roster " + home_.path() + "cards.csv --cards");
  EXPECT_EQ(cards.status, 0) << cards.output;
  // Comparing a set makes the check independent of the order in which the cards reached the
  // terminal.
  EXPECT_EQ(newType().snapshot().rosters.cards, (std::set<std::uint32_t> {1003, 4000000000u}));
}

// Whatever is wrong with a staff list, nothing is sent (not even --clear)
// and the message names the file and the line.
TEST_F(Termctl, RosterWithAnyBadLineSendsNothing) {
  // A name is preset for card 7 so the final count can show that --clear never ran.
  newType().update([](velsim::TerminalState& s) { s.rosters.names[7] = velsim::Bytes(8, 0x41); });
  struct Case { std::string name, content, says; };
  // Semicolons leave a single field, so the card check fails. A non-digit line after the first
  // entry is not taken as a header. A file with only a header, or with nothing at all, has no
  // entries.
  const Case cases[] = {
      {"semicolons.csv", "1001;5;Alice\n", "semicolons.csv:1: the card is not a number"},
      {"letters.csv", "card,staff,name\n1001,1,A\n12abc,1,X\n", "letters.csv:3: the card is not a number"},
      {"staff.csv", "1001,70000,x\n", "staff.csv:1: the staff number"},
      {"fields.csv", "1001,1,A,B\n", "fields.csv:1: more than three fields"},
      {"wide.csv", "4294967296,1,A\n", "wide.csv:1: the card"},
      {"late-header.csv", "1001,1,A\nname,card\n", "late-header.csv:2"},
      {"empty-card.csv", "1001,1,A\n,2,B\n", "empty-card.csv:2"},
      {"empty.csv", "", "empty.csv holds no entries"},
      {"header-only.csv", "card,staff,name\n\n", "header-only.csv holds no entries"},
  };
  for (const auto& c : cases) {
    std::ofstream(home_.path() + c.name) << c.content;
    const Outcome r = run("--machine 1 roster " + home_.path() + c.name + " --clear");
    // A bad staff list is a usage error, status 2, because it is refused before any terminal is
    // contacted.
    EXPECT_EQ(r.status, 2) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << "\n" << r.output;
  }
  // A folder given as the staff list fails the regular-file check, and the message quotes the
  // path.
  const Outcome folder = run("--machine 1 roster " + home_.path() + " --clear");
  EXPECT_EQ(folder.status, 2) << folder.output;
  EXPECT_NE(folder.output.find("not a regular file: '" + home_.path() + "'"), std::string::npos) << folder.output;
  // The usb command's staff list goes through the same check, and a missing file is named in the
  // message.
  const Outcome missing = run("--machine 1 usb names " + home_.path() + " " + home_.path() + "missing.csv");
  EXPECT_EQ(missing.status, 2) << missing.output;
  EXPECT_NE(missing.output.find("missing.csv"), std::string::npos) << missing.output;

  // An empty received log shows that not one byte reached the line during any of these cases.
  EXPECT_EQ(line_.received().size(), 0u) << "no conversation with any terminal";
  EXPECT_EQ(newType().snapshot().rosters.names.size(), 1u);
}

// Values a terminal cannot hold are refused before any conversation, with
// exit status 2 and the value named.
TEST_F(Termctl, ArgumentsOutOfRangeAreUsageErrors) {
  const std::string ip = "127.0.8.3";  // tests run side by side: an address of its own
  // The endpoint counts accepted connections, which the checks below use to show the LAN was never
  // touched.
  velsim::TcpEndpoint lan {ip, std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1)};
  const std::string onLan = "--ip " + ip + " ";
  struct Case { std::string args, says; };
  // Every case here targets machine 1 on the serial line. Each one must fail with status 2, and
  // the message must quote the offending value.
  const Case cases[] = {
      {"set machine-id 300", "machine-id takes 0..255, not 300"},
      {"set password 65536", "not 65536"},
      {"set card-width -1", "not -1"},
      {"set relay 1 256", "relay takes 0..255, 0..255, not 256"},
      {"set repeat-limit 2 65536", "not 65536"},
      {"set repeat-limit 256 5", "not 256"},
      {"set duty x", "not x"},
      {"time 99999-1-1 00:00:00", "'99999-1-1 00:00:00'"},
      {"time 2100-01-01 00:00:00", "year 2001-2099"},
      {"time 2000-01-01 00:00:00", "'2000-01-01 00:00:00'"},
      {"time 2026-02-29 10:00:00", "'2026-02-29 10:00:00'"},
      {"time 2026-04-31 10:00:00", "'2026-04-31 10:00:00'"},
      {"time 2026-13-01 10:00:00", "'2026-13-01 10:00:00'"},
      {"time 2026-12-13 24:00:00", "'2026-12-13 24:00:00'"},
      {"time 2026-12-13 10:60:00", "'2026-12-13 10:60:00'"},
      {"time 2026-12-13 10:11:60", "'2026-12-13 10:11:60'"},
      {"time '2026-12-13 10:11:12junk'", "junk"},
      {"voice add 1 0 '99-99 99:99' '12-31 23:59' Hi", "'99-99 99:99'"},
      {"voice add 1 0 '01-01 00:00' '02-30 08:00' Hi", "'02-30 08:00'"},
      {"voice add 1 0 '01-01 24:00' '02-01 08:00' Hi", "'01-01 24:00'"},
      {"voice add 61 0 '01-01 00:00' '02-01 08:00' Hi", "not 61"},
      {"voice del 0", "not 0"},
      {"bell add 1 7:60", "'7:60'"},
      {"bell add 1 24:00", "'24:00'"},
      {"bell add 256 7:30", "not 256"},
      {"convert '' RAW", "the folder is empty"},
      {"convert /nonexistent/folder RAW", "not a folder: '/nonexistent/folder'"},
      {"usb oldnames '' staff.csv", "the folder is empty"},
      {"realtime --retries 101", "--retries N (0..100)"},
      {"list delete 4294967296", "4294967296"},
      {"list change 12 x", "not a card number (0..4294967295): x"},
      {"cardkey 1 2 3 4 5 6 16 0 0 0", "not 16"},
      {"--ip 127.0.8.300 info", "not '127.0.8.300'"},
  };
  for (const auto& c : cases) {
    const Outcome r = run("--machine 1 " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  // These commands are run against the LAN address instead of the serial line.
  const Case lanCases[] = {
      {"set realtime 2 1", "realtime wants"},
      {"network 10.0.0.300 10.0.0.1 255.255.255.0 10.0.0.2 1024", "not an IPv4 address: 10.0.0.300"},
      {"network 10.0.0.3 10.0.0.1 255.255.255.0 10.0.0.2 65536", "PORT takes 1..65535, not 65536"},
  };
  for (const auto& c : lanCases) {
    const Outcome r = run(onLan + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_EQ(line_.received().size(), 0u) << "no conversation on the line";
  EXPECT_EQ(lan.connections_accepted(), 0u) << "no conversation over the LAN";

  // The edges themselves go through.
  const Case accepted[] = {
      {"time 2024-02-29 23:59:59", "clock set to 2024-02-29 23:59:59"},
      {"set password 65535", "password set"},
      {"voice add 60 0 '02-29 00:00' '12-31 23:59' Hi", "message 60 sent"},
      {"bell add 255 23:59", "bell 255 at 23:59"},
  };
  for (const auto& c : accepted) {
    const Outcome r = run("--machine 1 " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  // The rejected time cases never reached the terminal, so the clock holds the value from the
  // accepted leap-day case.
  EXPECT_EQ(newType().snapshot().clock.last_set(), (velsim::DateTime {2024, 2, 29, 23, 59, 59, 4})) << "a Thursday";
}
