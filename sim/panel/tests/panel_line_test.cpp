// Panel lines on pseudo-terminals, opened the way the host opens its ports.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "posix_host.h"
#include "sim/panel/frames.h"
#include "sim/panel/panel_test_line.h"
#include "sim/panel/wire.h"

namespace velsim::panels {
namespace {

using namespace velsim::testing;
namespace w = wire;

std::shared_ptr<PanelDevice> panel(Generation g, unsigned address) { return std::make_shared<PanelDevice>(g, address); }

TEST(PanelLine, PacedRepliesTakeTheWireTimeAndTheLogKeepsTheHostsBytes) {
  // Pacing at 9600 baud spaces the bytes out at roughly one millisecond each. Address 128 equals
  // wire::kMaxAddress, so the highest address is served too.
  PanelLine line({panel(Generation::Newer, 0), panel(Generation::Older, 128)}, {.pace_baud = 9600});
  const auto host = open_serial_like_host(line.path());
  const auto request = request_frame(128, w::kReadTime);
  const auto started = std::chrono::steady_clock::now();
  write_bytes(host.get(), request);
  // The read-time reply is 13 bytes: three preamble bytes, the address, the status, seven data
  // bytes and the check. The request is 6 bytes because it carries no data.
  const auto reply = read_bytes(host.get(), 13);
  // The clock runs from before the write to after the last reply byte, so the pacing in both
  // directions falls inside the measured time.
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(reply.size(), 13u);
  EXPECT_EQ(reply[3], 128);
  EXPECT_EQ(reply[4], w::kReadTime);
  // 6 request bytes and 13 reply bytes at about 1 ms each.
  EXPECT_GE(took, std::chrono::milliseconds(18));
  // Waits up to a second for the log to reach the request's length, then checks that it holds
  // exactly the bytes the host wrote.
  EXPECT_TRUE(line.received().wait_for_size(request.size(), 1s));
  EXPECT_EQ(line.received().bytes(), request);
  // Address 5 has no panel on this line, and the line was opened without a modem, so both lookups
  // throw.
  EXPECT_THROW(line.panel(5), std::out_of_range);
  EXPECT_THROW(line.modem(), std::logic_error);
}

TEST(PanelLine, ModemLineDialsThenCarriesPanelFrames) {
  PanelLine line({panel(Generation::Newer, 3)}, {.modem = true});
  const auto host = open_serial_like_host(line.path());
  const std::string dial = "ATDT12345\r";
  write_bytes(host.get(), Bytes(dial.begin(), dial.end()));
  // The dial string gets a two-byte answer, after which the same path carries ordinary panel
  // frames.
  EXPECT_EQ(read_bytes(host.get(), 2), (Bytes{'1', '\r'}));
  write_bytes(host.get(), request_frame(3, w::kPoll));
  // A poll reply is 7 bytes: preamble, address, the echoed command, one data byte of 0 and the
  // check.
  EXPECT_EQ(read_bytes(host.get(), 7), reply_frame(3, w::kPoll, Bytes{0}));
  // The modem keeps only the digits after ATDT, without the carriage return.
  EXPECT_EQ(line.modem().snapshot().dialled, std::vector<std::string>{"12345"});
}

TEST(PanelTestLine, NamesItsLinesInAFreshHostFolderAndRemovesIt) {
  const char* before = ::getenv("VELMORA_HOME");
  std::string folder;
  {
    // Ports 2 and 7 each get a line, and both lines have a panel at address 1, so one address can
    // be used on two lines.
    PanelTestLines lines({{2, {panel(Generation::Newer, 1)}}, {7, {panel(Generation::Older, 1)}, {.modem = true}}});
    folder = lines.home().folder();
    EXPECT_STREQ(::getenv("VELMORA_HOME"), folder.c_str());
    std::ifstream ini(lines.home().ini_path());
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_EQ(text.str(), "[Ports]\nCOM2=" + lines.line(2).path() + "\nCOM7=" + lines.line(7).path() + "\n");
    EXPECT_EQ(lines.line(7).panel(1).generation(), Generation::Older);
    EXPECT_THROW(lines.line(3), std::out_of_range);
  }
  // Leaving the scope must delete the folder and leave VELMORA_HOME set or unset as it was before.
  // Only whether it is set is compared, not its value.
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(::getenv("VELMORA_HOME") == nullptr, before == nullptr);
}

}  // namespace
}  // namespace velsim::panels
