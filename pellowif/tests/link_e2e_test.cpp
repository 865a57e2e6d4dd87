// Ports, connections and the addressing of clocks through the exports,
// against simulated clocks: what reaches the line, how replies set the
// command verify flag, the socket slots, the settings file written at
// disconnect and the handles that name no open port.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockLink = ClockSimFixture;

TEST_F(ClockLink, ConnectClockWritesTheCallWithItsXorByte) {
  start({clock(547, 1)});
  ASSERT_GT(connect(1), 0);
  // 'C' ^ 'A' ^ 'L' ^ 'L' ^ '0' ^ '1' ^ '!' is 0x22.
  EXPECT_EQ(text_of(sent()).substr(0, 8), "CALL01!\x22");
}

// The call carries the ID in 2 lower-case hex digits below 256 and in 4
// from 256; commands that address the clock directly carry it in the same
// width twice, the real-time poll in the four-byte form for 2-byte IDs.
TEST_F(ClockLink, TheIdTravelsInTheWidthOfItsSize) {
  struct Case {
    unsigned id;
    const char* call;
    const char* takeBack;  // RealReadRecordBack
    const char* poll;      // RealReadRecord
  };
  const Case cases[] = {
      {0x01, "CALL01", "EW0101", "EO0101"},
      {0xab, "CALLab", "EWabab", "EOabab"},
      {0xff, "CALLff", "EWffff", "EOffff"},
      {0x100, "CALL0100", "EW01000100", "EO01fe00ff"},
      {0xabcd, "CALLabcd", "EWabcdabcd", "EOab54cd32"},
  };
  std::vector<std::shared_ptr<ClockDevice>> clocks;
  for (const auto& c : cases) clocks.push_back(clock(547, c.id));
  start(clocks);
  const int h = PW(OpenCommPort)(1, 9600);
  ASSERT_GT(h, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    std::size_t mark = sent().size();
    ASSERT_TRUE(PW(CallClock)(h, static_cast<int>(c.id)));
    const std::string call = std::string(c.call) + "!";
    EXPECT_EQ(text_of(sentAfter(mark)).substr(0, call.size()), call);

    mark = sent().size();
    EXPECT_TRUE(PW(RealReadRecordBack)(h, static_cast<int>(c.id))) << "the clock took the command as its own";
    EXPECT_TRUE(contains(sentAfter(mark), bytes_of(std::string(c.takeBack) + "!")));

    mark = sent().size();
    RealRecord record{};
    record.size = sizeof record;
    EXPECT_TRUE(PW(RealReadRecord)(h, static_cast<int>(c.id), &record));
    EXPECT_EQ(unpacked(record.empty), 1) << "nothing presented: the clock answers OVER";
    EXPECT_TRUE(contains(sentAfter(mark), bytes_of(std::string(c.poll) + "!")));
  }
}

// Replies: "text!" and a byte switch command verify on and the byte must be
// the XOR; "text!" alone switches it off.
TEST_F(ClockLink, TheReplyFormSetsCommandVerify) {
  enum class Fault { None, WrongCheck, MissingCheck };
  struct Case {
    const char* name;
    unsigned id;
    Fault fault;
    bool ok;
    int verifyAfter;
    int error;  // last error, and the port's recent error after a failure
  };
  // Clock 2 is of a model that sends no check bytes.
  const Case cases[] = {
      {"checked reply", 1, Fault::None, true, 1, PW_ERR_NONE},
      {"wrong check byte", 1, Fault::WrongCheck, false, 1, PW_ERR_SHORT},
      {"reply without check byte", 2, Fault::None, true, 0, PW_ERR_NONE},
      {"check byte left out", 1, Fault::MissingCheck, true, 0, PW_ERR_NONE},
  };
  start({clock(547, 1, 3), clock(735, 2, 3)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = connect(static_cast<int>(c.id));
    ASSERT_GT(h, 0);
    PW(SetCmdVerify)(1);
    if (c.fault == Fault::WrongCheck) clockOnLine(c.id).faults().wrong_check_bytes.arm();
    if (c.fault == Fault::MissingCheck) clockOnLine(c.id).faults().missing_check_bytes.arm();
    char out[PW_REPLY_BUFFER] = "untouched";
    EXPECT_EQ(PW(WriteBack)(h, "CI01", out) != 0, c.ok);
    EXPECT_STREQ(out, c.ok ? "3" : "untouched");
    EXPECT_EQ(PW(GetCmdVerify)(), c.verifyAfter);
    EXPECT_EQ(PW(GetLastErrCode)(), c.error);
    if (!c.ok) {
      EXPECT_EQ(PW(GetRecentErrCode)(), c.error);
    }
    EXPECT_TRUE(PW(DisConnectClock)(h));
  }
}

TEST_F(ClockLink, AnUnopenablePortGivesItsCode) {
  start({clock(547, 1)});
  EXPECT_EQ(PW(ConnectClock)(2, 9600, 1), PW_CONNECT_OPEN_FAILED);
  EXPECT_EQ(PW(GetPortRecentErrCode)(2), PW_ERR_OPEN);
  EXPECT_EQ(PW(OpenCommPort)(2, 9600), PW_INVALID_HANDLE);
  EXPECT_EQ(sent().size(), 0u);
}

// Socket slots are numbered from 1, the lowest free one first.
TEST_F(ClockLink, SocketsTakeTheLowestFreeSlot) {
  start({clock(547, 1)});
  lan(1, clock(547, 1));
  lan(2, clock(547, 2));
  ASSERT_TRUE(PW(SelectCommStyle)(PW_STYLE_TCP));
  // A failing command leaves its code in the recent error of the socket's slot.
  const auto markSlotOf = [&](int socket, int id) {
    ASSERT_TRUE(PW(CallClock)(socket, id));
    ASSERT_FALSE(PW(WaitOK)(socket, "ZZ", 1000)) << "the clock knows no ZZ";
  };
  const int first = PW(OpenClientSocket)(address(1).c_str(), 5005);
  const int second = PW(OpenClientSocket)(address(2).c_str(), 5005);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  markSlotOf(second, 2);
  EXPECT_EQ(PW(GetPortRecentErrCode)(2), PW_ERR_NSPT);
  EXPECT_EQ(PW(GetPortRecentErrCode)(1), PW_ERR_NONE);

  EXPECT_EQ(PW(CloseClientSocket)(first), 1);
  const int again = PW(OpenClientSocket)(address(1).c_str(), 5005);
  ASSERT_GT(again, 0);
  markSlotOf(again, 1);
  EXPECT_EQ(PW(GetPortRecentErrCode)(1), PW_ERR_NSPT) << "slot 1 was free again";
  EXPECT_EQ(PW(CloseClientSocket)(again), 1);
  EXPECT_EQ(PW(CloseClientSocket)(second), 1);
}

// A reply longer than the receive buffer is dropped whole, on a serial
// line and over TCP alike: an empty reply and a failed call.
TEST_F(ClockLink, AReplyLongerThanTheReceiveBufferIsDropped) {
  start({clock(547, 1, 3)});
  auto& networked = lan(3, clock(547, 1, 3));
  const int serial = connect(1);
  ASSERT_GT(serial, 0);
  ASSERT_TRUE(PW(SelectCommStyle)(PW_STYLE_TCP));
  const int socket = PW(OpenClientSocket)(address(3).c_str(), 5005);
  ASSERT_GT(socket, 0);
  ASSERT_TRUE(PW(CallClock)(socket, 1));
  const std::pair<int, ClockDevice*> links[] = {{serial, &clockOnLine(1)}, {socket, &networked.clock()}};
  for (const auto& [handle, clock] : links) {
    SCOPED_TRACE(handle == serial ? "serial" : "TCP");
    clock->faults().oversized_replies.arm();
    char out[PW_REPLY_BUFFER] = "untouched";
    EXPECT_FALSE(PW(WriteBack)(handle, "CI01", out));
    EXPECT_STREQ(out, "untouched");
    EXPECT_STREQ(PW(GetRecentReceiveData)(), "");
  }
}

// Disconnecting writes the slot's settings only after SetClockModel.
TEST_F(ClockLink, DisconnectWritesTheSettingsFileAfterSetClockModel) {
  start({clock(547, 5), clock(547, 6)});
  const std::string ini = home() + "pellowif.ini";
  int h = connect(6);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(DisConnectClock)(h));
  EXPECT_EQ(readFile(ini), "") << "no model set: nothing to keep";

  h = connect(5);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetClockModel)(h, 547, 2.1, 1));
  ASSERT_TRUE(PW(DisConnectClock)(h));
  EXPECT_EQ(portDescriptors(), 0);
  const std::string text = readFile(ini);
  // Calling the clock asked for its client code, which it answered: bit 31
  // is learned present.
  for (const char* line :
       {"[COM1-5]", "Model=547", "READER=1", "CmdVerify=1", "Supports=000000800000", "MSupports=000000800000"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(text.find("COM1-6"), std::string::npos);
}

// A handle that is no open slot's, such as a descriptor of the host's own,
// is refused by every call that talks on a line or closes one: nothing is
// written and nothing closed.
TEST_F(ClockLink, HandlesOfNoOpenSlotAreRefused) {
  start({clock(547, 1, 3)});
  // A port closed again, whose number a pipe of the host's may well get next.
  const int stale = connect(1);
  ASSERT_GT(stale, 0);
  ASSERT_TRUE(PW(DisConnectClock)(stale));
  int pipeEnds[2];
  ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK), 0);
  // The current slot is an open port: 0 must not fall through to it.
  const int open = connect(1);
  ASSERT_GT(open, 0);

  for (const int handle : {0, -1, stale, pipeEnds[1], pipeEnds[0], STDOUT_FILENO}) {
    SCOPED_TRACE(handle);
    const std::size_t mark = sent().size();
    char out[PW_REPLY_BUFFER] = "";
    EXPECT_FALSE(PW(WriteText)(handle, "CK", 0));
    EXPECT_FALSE(PW(WaitOK)(handle, "CK", 100));
    EXPECT_FALSE(PW(WriteBack)(handle, "CK", out));
    EXPECT_FALSE(PW(CallClock)(handle, 1));
    EXPECT_FALSE(PW(RealReadRecordBack)(handle, 1));
    EXPECT_LT(PW(ReadAllRecord)(handle, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(PW(DisConnectClock)(handle));
    EXPECT_FALSE(PW(ClosePortHandle)(handle));
    EXPECT_EQ(PW(CloseClientSocket)(handle), 0);
    EXPECT_TRUE(lineStaysQuiet(mark, 50ms));
  }
  char byte;
  EXPECT_EQ(::read(pipeEnds[0], &byte, 1), -1) << "nothing was written to the pipe";
  EXPECT_EQ(errno, EAGAIN);
  for (const int fd : {pipeEnds[0], pipeEnds[1], STDOUT_FILENO}) EXPECT_NE(::fcntl(fd, F_GETFD), -1) << fd;
  char out[PW_REPLY_BUFFER] = "";
  EXPECT_TRUE(PW(WriteBack)(open, "CI01", out)) << "the open port was neither used nor closed";
  EXPECT_STREQ(out, "3");
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace pellowif_e2e
