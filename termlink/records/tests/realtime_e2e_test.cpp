// Real-time records through the shared library.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

#include "records_fixture.h"
#include "termlink/termlink.h"

namespace {

using Text = const char*;

// Tests build dates from this so that they stay in the current year; the new-type real-time
// reading keeps only records of that year.
int currentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900, so 126 gives 2026.
  return local.tm_year + 1900;
}

class RealtimeTest : public RecordsFixture {};

// The newest new-type record becomes a line only once. After the library has acknowledged it, the
// next call gives an empty line, and so does a record dated last year.
TEST_F(RealtimeTest, NewTypeNewestRecordCountsOnlyInTheCurrentYear) {
  start(40);
  const int year = currentYear();
  for (const Target t : {Target{false, true}, Target{true, true}}) {
    SCOPED_TRACE(t.name());
    store(t, {{806157, {year, 3, 4, 9, 10, 11, 0}, 1, 0x40}});
    // The card 806157 is zero-padded to ten digits ("0000806157"), then come hour:minute "09:10",
    // the year, month and day "0304", and the two trailing characters.
    EXPECT_EQ(std::string(call<Text>(t, "_REALDOWNLOAD")), "000080615709:10" + std::to_string(year) + "030431");
    // The second call must find nothing new, so the acknowledgement has to reach the terminal
    // first; settles waits for it.
    EXPECT_TRUE(settles(t, [](const velsim::TerminalState& s) { return !s.acknowledged.empty(); }))
        << "the record frame was acknowledged";
    EXPECT_STREQ(call<Text>(t, "_REALDOWNLOAD"), "") << "nothing new";
    store(t, {{806157, {year - 1, 3, 4, 9, 10, 11, 0}, 1, 0}});
    EXPECT_STREQ(call<Text>(t, "_REALDOWNLOAD"), "") << "last year's record";
  }
  // The serial new-type terminal answers the wakeup wrongly, and the call gives an empty line
  // instead of a record.
  terminal(Target{false, true}).faults().wrong_wakeup_answer.arm(0x41);
  EXPECT_STREQ(call<Text>(Target{false, true}, "_REALDOWNLOAD"), "");
}

// FORMAT 2 is set, yet the old-type line keeps its fixed layout. A 2004 date gives an empty line,
// and an empty terminal gives twenty zeros.
TEST_F(RealtimeTest, OldTypeNewestRecordNeedsAPlausibleDateAndIgnoresFormat) {
  start(42, {{"FORMAT", "2"}});
  for (const Target t : {Target{false, false}, Target{true, false}}) {
    SCOPED_TRACE(t.name());
    // On LAN the line ends with the last two characters of the terminal's address text; on the
    // serial line it ends with "62".
    const std::string jh = t.lan ? std::string(ip(t)).substr(std::string(ip(t)).size() - 2) : "62";
    store(t, {threePunches()[1]});
    EXPECT_EQ(std::string(call<Text>(t, "_REALDOWNLOAD")), "012345201211301759" + jh);
    EXPECT_STREQ(call<Text>(t, "_REALDOWNLOAD"), "00000000000000000000") << "no record";
    store(t, {{1, {2004, 12, 31, 8, 0, 0, 0}, 1, 0}});
    EXPECT_STREQ(call<Text>(t, "_REALDOWNLOAD"), "") << "2004";
  }
}

// _LANREALINI opens a socket that stays with the caller, and each _LANREALDATA call on it returns
// one punch. The clock is set first so that each line carries the known time 08:09 and date 06-07.
TEST_F(RealtimeTest, LanConnectionDeliversEachPunchAsItHappens) {
  start(44);
  const Target lanNew{true, true};
  const int socket = exported<int(const char*)>("_LANREALINI")(ip(lanNew));
  ASSERT_GT(socket, 0);
  auto next = exported<Text(int)>("_LANREALDATA");
  terminal(lanNew).update([](velsim::TerminalState& s) { s.clock.set({currentYear(), 6, 7, 8, 9, 10, 0}); });
  for (std::uint32_t card : {501u, 502u}) {
    velsim::punch_now(terminal(lanNew), card);
    // "0000000" plus the three-digit card gives the ten-digit card field.
    EXPECT_EQ(std::string(next(socket)), "0000000" + std::to_string(card) + "08:09" + std::to_string(currentYear()) +
                                             "060701");
  }
  EXPECT_TRUE(settles(lanNew, [](const velsim::TerminalState& s) { return s.acknowledged.size() == 2; }))
      << "each record frame acknowledged";
  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(socket), 0);
  // An old-type LAN terminal and an address with no terminal both make _LANREALINI return -1.
  EXPECT_EQ(exported<int(const char*)>("_LANREALINI")(ip(Target{true, false})), -1) << "old-type";
  EXPECT_EQ(exported<int(const char*)>("_LANREALINI")("127.0.1.250"), -1) << "nobody there";
  // A handle of 0 gives an empty line rather than a read.
  EXPECT_STREQ(next(0), "");
}

// On a port held open with _STARTCOMM, _RECEIVEDATA follows FORMAT 1 and, unlike _REALDOWNLOAD,
// accepts a 2004 date. Twenty zeros mean no record, and also a handle of 0.
TEST_F(RealtimeTest, ReceiveDataOnAPortHeldOpenUsesTheFormat) {
  start(0, {{"FORMAT", "1"}});
  const Target serialOld{false, false};
  const int handle = exported<int(int)>("_STARTCOMM")(1);
  ASSERT_GT(handle, 0);
  auto receive = exported<Text(int, int)>("_RECEIVEDATA");
  store(serialOld, {{12345, {2004, 11, 30, 17, 59, 0, 0}, 2, 0x80}});
  EXPECT_STREQ(receive(2, handle), "0123452004113017:5962") << "no date test here";
  EXPECT_STREQ(receive(2, handle), "00000000000000000000");
  EXPECT_STREQ(receive(2, 0), "00000000000000000000");
  EXPECT_EQ(exported<int(int)>("_STOPCOMM")(handle), 0);
}

// Links handed to the caller stay theirs while other commands open and close
// links of their own; a handle the library did not give out names nothing,
// and closing it leaves the descriptor alone.
TEST_F(RealtimeTest, HeldLinksOutliveOtherConversationsAndForeignHandlesAreLeftAlone) {
  start(46, {{"FORMAT", "1"}});
  const Target lanNew{true, true};
  const Target serialOld{false, false};
  const int socket = exported<int(const char*)>("_LANREALINI")(ip(lanNew));
  const int handle = exported<int(int)>("_STARTCOMM")(1);
  ASSERT_GT(socket, 0);
  ASSERT_GT(handle, 0);
  auto next = exported<Text(int)>("_LANREALDATA");
  auto receive = exported<Text(int, int)>("_RECEIVEDATA");

  store(Target{true, false}, {threePunches()[1]});
  // This conversation opens and closes a link of its own while both held links stay open.
  EXPECT_NE(std::string(call<Text>(Target{true, false}, "_REALDOWNLOAD")), "") << "a conversation in between";

  terminal(lanNew).update([](velsim::TerminalState& s) { s.clock.set({currentYear(), 6, 7, 8, 9, 10, 0}); });
  velsim::punch_now(terminal(lanNew), 503);
  EXPECT_EQ(std::string(next(socket)).substr(0, 10), "0000000503");
  store(serialOld, {{12345, {2004, 11, 30, 17, 59, 0, 0}, 2, 0x80}});
  EXPECT_STREQ(receive(2, handle), "0123452004113017:5962");

  // The pipe's descriptors were never given out by the library. Each call below must refuse them
  // and leave them open, which fcntl F_GETFD confirms.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_STREQ(receive(2, pipe[0]), "00000000000000000000");
  EXPECT_STREQ(next(pipe[0]), "");
  EXPECT_EQ(exported<int(int)>("_STOPCOMM")(pipe[0]), -1);
  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(pipe[1]), -1);
  EXPECT_EQ(exported<int(int, int)>("_TRANCARD")(pipe[1], 1001), -1);
  EXPECT_EQ(exported<int(int, int)>("_ENDTRAN")(pipe[1], 2), -1);
  EXPECT_NE(::fcntl(pipe[0], F_GETFD), -1) << "not the library's to close";
  EXPECT_NE(::fcntl(pipe[1], F_GETFD), -1) << "not the library's to close";
  ::close(pipe[0]);
  ::close(pipe[1]);

  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(socket), 0);
  EXPECT_EQ(exported<int(int)>("_STOPCOMM")(handle), 0);
  // Once closed, the old socket and port numbers give the empty or all-zero answers of an unknown
  // handle, and a second _STOPCOMM returns -1.
  EXPECT_STREQ(next(socket), "") << "a closed link's handle names nothing";
  EXPECT_STREQ(receive(2, handle), "00000000000000000000");
  EXPECT_EQ(exported<int(int)>("_STOPCOMM")(handle), -1) << "closed already";
  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(-1), 0) << "no socket: nothing to do";
}

// A serial command while a real-time connection is held talks on its own
// port and closes it again; the connection goes on.
TEST_F(RealtimeTest, SerialCommandsWhileARealtimeConnectionIsHeldUseTheirPort) {
  start(48);
  const Target lanNew{true, true};
  const int socket = exported<int(const char*)>("_LANREALINI")(ip(lanNew));
  ASSERT_GT(socket, 0);
  // Running the round twice shows that each _ISNEWOLD call closed its port, since the second round
  // opens it again.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(exported<int(int, int)>("_ISNEWOLD")(1, 1), 1) << "new-type on COM1";
    EXPECT_EQ(exported<int(int, int)>("_ISNEWOLD")(2, 1), 0) << "old-type on COM1";
  }
  terminal(lanNew).update([](velsim::TerminalState& s) { s.clock.set({currentYear(), 6, 7, 8, 9, 10, 0}); });
  velsim::punch_now(terminal(lanNew), 504);
  EXPECT_EQ(std::string(exported<Text(int)>("_LANREALDATA")(socket)).substr(0, 10), "0000000504");
  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(socket), 0);
}

// A quiet terminal and a lost connection both give no line; the last error
// tells them apart.
TEST_F(RealtimeTest, LostConnectionIsToldFromAQuietTerminal) {
  start(50);
  const int socket = exported<int(const char*)>("_LANREALINI")(ip(Target{true, true}));
  ASSERT_GT(socket, 0);
  auto next = exported<Text(int)>("_LANREALDATA");
  auto lastError = exported<int()>("_GETLASTERROR");
  EXPECT_STREQ(next(socket), "");
  EXPECT_EQ(lastError(), TERMLINK_ERR_NONE) << "nothing punched yet";
  ::shutdown(socket, SHUT_RDWR);
  EXPECT_STREQ(next(socket), "");
  // Both reads give an empty line; only the last error separates silence from a lost link.
  EXPECT_EQ(lastError(), TERMLINK_ERR_RECEIVE_TIMEOUT) << "the connection is gone";
  EXPECT_EQ(exported<int(int)>("_LANCLOSESOCK")(socket), 0);
}

}  // namespace
