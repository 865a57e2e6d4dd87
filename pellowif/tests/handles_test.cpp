// Handles that name no open slot are refused: nothing is written to them
// and nothing is closed.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pellowif/pellowif.h"

namespace {

// A non-blocking pipe the library never opened, whose descriptors are passed to the exports as
// foreign handles.
class HostPipe : public ::testing::Test {
 protected:
  // Non-blocking, so reading an empty pipe returns -1 at once instead of waiting for a byte.
  void SetUp() override { ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0); }
  void TearDown() override {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  bool nothingWritten() const {
    char b;
    return ::read(fds[0], &b, 1) == -1;
  }
  // F_GETFD fails on a descriptor that has been closed.
  bool stillOpen(int fd) const { return ::fcntl(fd, F_GETFD) != -1; }

  int fds[2] = {-1, -1};
};

}  // namespace

TEST_F(HostPipe, LineCallsRefuseAForeignDescriptor) {
  const int foreign = fds[1];
  char out[PW_REPLY_BUFFER] = {};
  EXPECT_EQ(WriteText(foreign, "CK", 0), 0);
  EXPECT_EQ(WaitOK(foreign, "CK", 10), 0);
  EXPECT_EQ(WriteBack(foreign, "CK", out), 0);
  EXPECT_EQ(CallClock(foreign, 1), 0);
  // Calls that return no boolean report refusal by their own values: the purge-failed code and -1.
  EXPECT_EQ(ReadAllRecord(foreign, nullptr, nullptr, nullptr), PW_STREAM_PURGE_FAILED);
  EXPECT_EQ(BatchReadRecord(foreign, nullptr, 0), -1);
  EXPECT_TRUE(nothingWritten());
}

TEST_F(HostPipe, CloseCallsCloseNothingTheyDidNotOpen) {
  // The pipe ends, the three standard descriptors, 0 and -1 are each refused by every close call.
  for (int handle : {fds[0], fds[1], 0, -1, 1, 2}) {
    EXPECT_EQ(ClosePortHandle(handle), 0) << handle;
    EXPECT_EQ(CloseClientSocket(handle), 0) << handle;
    EXPECT_EQ(DisConnectClock(handle), 0) << handle;
  }
  // CloseCommPort takes a port number rather than a handle.
  EXPECT_EQ(CloseCommPort(1), 0);  // an empty slot
  EXPECT_TRUE(stillOpen(fds[0]));
  EXPECT_TRUE(stillOpen(fds[1]));
  EXPECT_TRUE(stillOpen(0));
}

// Handle 0 before any port is opened addresses slot zero for model settings, while -1 is refused.
TEST(NullHandle, SettingsBeforeAnyPortLandInSlotZero) {
  EXPECT_EQ(SetClockModel(0, 547, 2.0, 3), 1);
  int model = 0, reader = 0;
  double version = 0;
  EXPECT_EQ(GetClockModel(0, &model, &version, &reader), 1);
  EXPECT_EQ(model, 547);
  EXPECT_EQ(reader, 3);
  EXPECT_EQ(GetClockVersionOrd(0, 1), 3);
  EXPECT_EQ(GetClockSupports(0, 45), 1);  // slot 0 answers present
  EXPECT_EQ(SetClockModel(-1, 547, 2.0, 3), 0);
  EXPECT_EQ(WriteText(0, "CK", 0), 0);  // talking needs an open slot
}

// An ID length of 3 is refused while 2 is accepted, unknown models get order 2, and port numbers 0
// and 256 are out of range.
TEST(LibrarySettings, RangesAreChecked) {
  EXPECT_EQ(SetClockIDLen(3), 0);
  EXPECT_EQ(SetClockIDLen(2), 1);
  EXPECT_EQ(ClockVerOrd(384), 1);
  EXPECT_EQ(ClockVerOrd(563), 3);
  EXPECT_EQ(ClockVerOrd(9999), 2);
  EXPECT_DOUBLE_EQ(GetDLLVersion(), 3.0);
  EXPECT_EQ(GetEndChar(), '!');
  EXPECT_EQ(OpenCommPort(256, 9600), PW_INVALID_HANDLE);
  EXPECT_EQ(OpenCommPort(0, 9600), PW_INVALID_HANDLE);
  EXPECT_EQ(OpenClientSocket("localhost", 1024), 0);  // dotted IPv4 only
}
