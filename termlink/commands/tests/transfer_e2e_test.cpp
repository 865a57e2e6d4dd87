// Bulk transfer, USB-stick files and the placeholder exports.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "platform/clock.h"
#include "platform/file_replace.h"

using velsim::Bytes;

namespace {

class Transfer : public CommandFixture {
 protected:
  Transfer() : CommandFixture("CARDLEN=6\n") {}
  // _BEGINTRAN has a serial and a LAN form reached through call, and it returns a handle. The
  // entry and end exports take only that handle, so they are chosen by name for the transport.
  int begin(const Target& t, int list, int clear) { return call(t, "_BEGINTRAN", list, clear); }
  int name(const Target& t, int handle, int card, const char* text) {
    return callExport<int(int, int, const char*)>(t.lan ? "_LANTRANCARDNAME" : "_TRANCARDNAME", handle, card, text);
  }
  int card(const Target& t, int handle, int number) {
    return callExport<int(int, int)>(t.lan ? "_LANTRANCARD" : "_TRANCARD", handle, number);
  }
  int end(const Target& t, int handle, int list) {
    return callExport<int(int, int)>(t.lan ? "_LANENDTRAN" : "_ENDTRAN", handle, list);
  }
  velsim::Rosters rosters(const Target& t) { return terminal(t).snapshot().rosters; }
};

// A missing or unreadable file reads as empty bytes, so a comparison fails instead of throwing.
Bytes fileBytes(const std::string& path) { return velmora::platform::readWholeFile(path).value_or(Bytes {}); }

}  // namespace

// List 1 holds names and list 2 holds cards. Beginning list 1 with clear set removes the seeded
// name 99, leaving only the two sent.
TEST_F(Transfer, NamesAndCardsOverOneLink) {
  for (const Target& t : {Target {false, true}, Target {true, true}}) {
    SCOPED_TRACE(t.name());
    terminal(t).update([](velsim::TerminalState& s) { s.rosters.names[99] = Bytes(8, 'x'); });
    int handle = begin(t, 1, 1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(name(t, handle, 1, "Li"), 0);
    EXPECT_EQ(name(t, handle, 2, "0123456789"), 0);
    EXPECT_EQ(end(t, handle, 1), 0);
    auto names = rosters(t).names;
    EXPECT_EQ(names.size(), 2u);  // cleared first
    // A name shorter than eight bytes is padded with 0xFF, and "0123456789" is cut to its first
    // eight characters.
    EXPECT_EQ(names[1], (Bytes {'L', 'i', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(names[2], (Bytes {'0', '1', '2', '3', '4', '5', '6', '7'}));

    handle = begin(t, 2, 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(card(t, handle, 70000), 0);
    EXPECT_EQ(end(t, handle, 2), 0);
    EXPECT_EQ(rosters(t).cards.count(70000), 1u);
    // Ending list 1 and then list 2 records 10 and then 9, the same item bytes that clear names
    // and cards in single commands.
    EXPECT_EQ(rosters(t).transfers_ended, (std::vector<std::uint8_t> {10, 9}));
    // One wake-up per transfer: the link stayed open across the calls.
    EXPECT_EQ(received(t).wake_frames().size(), 2u);
  }
}

// Without clearing, begin only does the handshake. No new-type frame is sent until an entry or the
// end.
TEST_F(Transfer, BeginWithoutClearingSendsNothingAfterTheHandshake) {
  const Target t {false, true};
  const int handle = begin(t, 1, 0);
  ASSERT_GT(handle, 0);
  EXPECT_TRUE(received(t).new_frames().empty());
  EXPECT_EQ(end(t, handle, 1), 0);
}

// List 3 is neither names nor cards. Begin answers -1 without sending a frame and closes the port
// it opened.
TEST_F(Transfer, BeginWithAnUnknownListClosesTheLink) {
  for (const Target& t : {Target {false, true}, Target {true, true}}) {
    EXPECT_EQ(begin(t, 3, 1), -1) << t.name();
    EXPECT_TRUE(received(t).new_frames().empty()) << t.name();
  }
  // The port was closed: a fresh conversation opens it again.
  EXPECT_EQ(call({false, true}, "_SETKQMODE", 1), 0);
}

// On old-type terminals begin answers 0, which is the handle, on either transport and for either
// list.
TEST_F(Transfer, OldTypeTerminalGivesHandleZero) {
  EXPECT_EQ(begin({false, false}, 1, 0), 0);
  EXPECT_EQ(begin({true, false}, 2, 0), 0);
}

// An end with an unknown list answers -1 but leaves the transfer open. A card entry and a proper
// end still succeed on the same handle.
TEST_F(Transfer, EndWithAnUnknownListLeavesTheLinkOpen) {
  const Target t {false, true};
  const int handle = begin(t, 2, 0);
  EXPECT_EQ(end(t, handle, 5), -1);
  EXPECT_EQ(card(t, handle, 5), 0);
  EXPECT_EQ(end(t, handle, 2), 0);
}

// A refused card entry answers -1 without ending the transfer. Card 1 never reaches the list,
// while card 2, sent after it, does.
TEST_F(Transfer, RefusedEntryLeavesTheLinkOpen) {
  const Target t {true, true};
  const int handle = begin(t, 2, 0);
  terminal(t).faults().refusals.arm(1);
  EXPECT_EQ(card(t, handle, 1), -1);
  EXPECT_EQ(card(t, handle, 2), 0);
  EXPECT_EQ(end(t, handle, 2), 0);
  EXPECT_EQ(rosters(t).cards, (std::set<std::uint32_t> {2}));
}

// working_first makes the terminal answer status 7 first and then the armed byte. Only 8 after 7
// counts as accepted; 6 or 21 give -1.
TEST_F(Transfer, StatusSevenCountsOnlyWhenEightFollows) {
  const Target t {false, true};
  const int handle = begin(t, 2, 0);
  struct Case { std::uint8_t then; int expected; };
  for (Case c : {Case {8, 0}, Case {6, -1}, Case {21, -1}}) {
    terminal(t).faults().working_first.arm(c.then);
    EXPECT_EQ(card(t, handle, 100 + c.then), c.expected) << "7 then " << int(c.then);
  }
  EXPECT_EQ(card(t, handle, 1), 0);  // the link is still in step
  EXPECT_EQ(end(t, handle, 2), 0);
}

// Each writer appends fixed-size entries to a file named by its prefix, the local month and day,
// and .DAT. HKQ entries are 4-byte big-endian cards. NKQ entries are a 4-byte card plus an 8-byte
// name padded with 0xFF. NAM entries are a 2-byte card plus an 8-byte name.
TEST_F(Transfer, UsbStickFilesGrowByOneEntryPerCall) {
  const std::string folder = library().home() + "stick";
  std::filesystem::create_directory(folder);
  const std::string day = velmora::platform::formatLocalNow("%m%d");
  using CopyCard = int(const char*, int, int);
  using CopyNameX = int(const char*, int, const char*, int);
  using CopyName = int(const char*, int, const char*);
  EXPECT_EQ(callExport<CopyCard>("_COPYCARDX", folder.c_str(), 0x01020304, 0), 0);
  EXPECT_EQ(callExport<CopyCard>("_COPYCARDX", (folder + "/").c_str(), 5, 0), 0);
  // The folder with and without a trailing '/' reaches the same file, and the second entry follows
  // the first.
  EXPECT_EQ(fileBytes(folder + "/HKQ" + day + ".DAT"), (Bytes {1, 2, 3, 4, 0, 0, 0, 5}));

  EXPECT_EQ(callExport<CopyNameX>("_COPYNAMEX", folder.c_str(), 7, "Li", 0), 0);
  EXPECT_EQ(fileBytes(folder + "/NKQ" + day + ".DAT"), (Bytes {0, 0, 0, 7, 'L', 'i', 255, 255, 255, 255, 255, 255}));

  // "NAM" follows the folder text directly.
  EXPECT_EQ(callExport<CopyName>("_COPYNAME", (folder + "/").c_str(), 0x0102, "Wang"), 0);
  EXPECT_EQ(fileBytes(folder + "/NAM" + day + ".DAT"), (Bytes {1, 2, 'W', 'a', 'n', 'g', 255, 255, 255, 255}));

  // 70000 does not fit NAM's two card bytes, so the call answers 1 and sets last error -5.
  EXPECT_EQ(callExport<CopyName>("_COPYNAME", (folder + "/").c_str(), 70000, "Wang"), 1);
  EXPECT_EQ(lastError(), -5);
  // A folder that does not exist answers 1 with last error -9.
  EXPECT_EQ(callExport<CopyCard>("_COPYCARDX", (folder + "/missing").c_str(), 5, 0), 1);
  EXPECT_EQ(lastError(), -9);
  // Neither failed call touched the NAM file, which still holds its one 10-byte entry.
  EXPECT_EQ(fileBytes(folder + "/NAM" + day + ".DAT").size(), 10u);
}

// Placeholder exports answer fixed values with no conversation. The deleting and sending ones
// answer -1, the reading and restoring ones answer 1.
TEST_F(Transfer, PlaceholdersAnswerWithoutAConversation) {
  using Two = int(int, int);
  using Three = int(int, int, int);
  using Five = int(int, int, int, int, int);
  for (const char* name : {"_DELALLONLYCARD", "_DELIDFPALL"}) EXPECT_EQ(callExport<Two>(name, 1, 1), -1) << name;
  for (const char* name : {"_DELONLYCARD", "_SENDONLYCARD"}) EXPECT_EQ(callExport<Three>(name, 1, 1, 5), -1) << name;
  for (const char* name : {"_DELIDFPREC", "_SENDIDFPREC"}) EXPECT_EQ(callExport<Five>(name, 1, 1, 1, 1, 1), -1) << name;
  for (const char* name : {"_GETIDLIST", "_RESTOREALL", "_RESTORE"}) EXPECT_EQ(callExport<Two>(name, 1, 1), 1) << name;
  EXPECT_EQ(callExport<Five>("_GETIDFPREC", 1, 1, 1, 1, 1), 1);
  // The serial line must have received nothing from any of these calls.
  EXPECT_EQ(line_.received().size(), 0u);
}
