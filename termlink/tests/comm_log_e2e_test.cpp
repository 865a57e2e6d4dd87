// The communication log: written only with ISRECLOG 1, both directions,
// in its line format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/clock.h"
#include "sim_fixture.h"
#include "termlink/handshake.h"

using namespace termlink;

namespace {

class CommLogTest : public SimFixture {
 protected:
  // The file sits in the log subfolder and is named by a prefix plus today's local date as
  // YYYYMMDD. Every handshake in one test therefore writes to the same file.
  std::string logPath() const {
    return home.path() + "log/KqDll" + velmora::platform::formatLocalNow("%Y%m%d") + ".log";
  }
  std::string logText() const {
    // The file is read in binary so the CRLF line ends the regexes match stay intact. A missing
    // file gives empty text.
    std::ifstream in(logPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(CommLogTest, NoLogWithoutIsreclog) {
  load("ISRECLOG=0\n");
  lineOnCom1({terminal(Gen::NewType, 1)});
  ASSERT_EQ(handshake(Endpoint::serial(1, 1)), 0);
  closeLink(currentLink());
  // The log folder exists even with logging off; only the dated file is absent.
  EXPECT_TRUE(std::filesystem::is_directory(home.path() + "log"));
  EXPECT_FALSE(std::filesystem::exists(logPath()));
}

TEST_F(CommLogTest, BothDirectionsAreLoggedWithIsreclog) {
  load("ISRECLOG=1\n");
  lineOnCom1({terminal(Gen::NewType, 7)});
  ASSERT_EQ(handshake(Endpoint::serial(7, 1)), 0);
  closeLink(currentLink());
  ASSERT_EQ(handshake(Endpoint::serial(7, 1)), 0);  // appended to the same file
  closeLink(currentLink());

  const std::string text = logText();
  const std::string dashes(100, '-');
  // Each record is 100 dashes, then a timestamp, a direction tag, the bytes as upper-case hex
  // separated by spaces, three spaces and the byte count. The sent record is the 14-byte wake
  // frame ending in machine 7 and port 1, each followed by its complement.
  const std::regex sent(dashes + "\r\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Se: 4B 51 54 45 52 4D 57 41 4B 45 07 F8 01 FE   Len: 14\r\n");
  const std::regex received(dashes + "\r\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Re: 24   Len: 1\r\n");
  auto count = [&](const std::regex& r) {
    return std::distance(std::sregex_iterator(text.begin(), text.end(), r), std::sregex_iterator());
  };
  // Two handshakes must give exactly two of each record, so the second run appended to the file
  // instead of replacing it.
  EXPECT_EQ(count(sent), 2) << text;
  EXPECT_EQ(count(received), 2) << text;
}

// A plain file named log stands where the folder should be, yet the handshake still succeeds and
// tells the new type.
TEST_F(CommLogTest, UnopenableLogFolderDoesNotStopTheConversation) {
  // A file where the log folder should be.
  std::ofstream(home.path() + "log") << "not a folder";
  load("ISRECLOG=1\n");
  lineOnCom1({terminal(Gen::NewType, 1)});
  ASSERT_EQ(handshake(Endpoint::serial(1, 1)), 0);
  EXPECT_TRUE(isNewType());
  closeLink(currentLink());
}
