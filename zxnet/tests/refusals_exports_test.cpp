// Calls refused before anything is sent: no current connection, block sizes
// and lengths the packet buffer cannot carry, missing buffers.
#include <functional>

#include "zxnet/tests/terminal_fixture.h"

namespace zxnet_test {
namespace {

using NetRefusals = ConnectedTerminal;

// A label for the failure message, paired with a call expected to answer ZXNET_FAILED.
struct RefusedCall {
  const char* what;
  std::function<int32_t()> call;
};

// The buffer and out-parameters are static so that the lambdas need no captures and the storage
// outlives the returned vector. At 20000 bytes the buffer is large enough for every length used.
std::vector<RefusedCall> everyCallButOpen() {
  static Bytes buf(20000);
  static std::uint16_t status;
  static std::uint32_t value;
  return {
      {"command", [] { return SocketSendCommand(1, 0x80, 0, &status, &value, 100); }},
      {"read", [] { return SocketReadData(buf.data(), 10, 1, 0xC9, 0, &status, &value, 100, 1024); }},
      {"write", [] { return SocketWriteData(buf.data(), 10, 1, 0xCA, 0, &status, &value, 100, 1024); }},
      {"wake-up", [] { return SocketDevicePowerON(); }},
      {"on-line", [] { return SocketReadDataOnline(buf.data(), 10, 1, &status, &value, 100); }},
  };
}

// A plain TEST has no fixture connection, so nothing is current. Closing still answers ZXNET_OK,
// and every other call fails.
TEST(NetNoConnection, EveryCallFailsAndCloseAnswersOk) {
  EXPECT_EQ(SocketClose(), ZXNET_OK);
  for (const RefusedCall& c : everyCallButOpen()) EXPECT_EQ(c.call(), ZXNET_FAILED) << c.what;
}

// Closing twice answers ZXNET_OK both times. After that no call reaches the terminal, and drain
// shows nothing arrived.
TEST_F(NetRefusals, AfterCloseNothingReachesTheTerminal) {
  EXPECT_EQ(SocketClose(), ZXNET_OK);
  EXPECT_EQ(SocketClose(), ZXNET_OK);
  for (const RefusedCall& c : everyCallButOpen()) EXPECT_EQ(c.call(), ZXNET_FAILED) << c.what;
  EXPECT_TRUE(terminal().drain(200).empty());
}

TEST_F(NetRefusals, ArgumentsTheBufferCannotCarrySendNothing) {
  Bytes buf(20000);
  std::uint16_t status = 0;
  std::uint32_t value = 0;
  // A read block of 9994 exceeds 9993 (10005 − 12) and a write block of 9988 exceeds 9987 (10005 −
  // 18). 0x10000 bytes in 1-byte blocks needs indices 0 to 65535, but 65535 is 0xFFFF, the
  // plain-command index. An empty write fails with block 0 while succeeding with block 1024. A
  // null status fails every call, though other tests pass a null value.
  const std::vector<RefusedCall> calls = {
      {"read block 0", [&] { return SocketReadData(buf.data(), 100, 1, 0xC9, 0, &status, &value, 100, 0); }},
      {"read block -1", [&] { return SocketReadData(buf.data(), 100, 1, 0xC9, 0, &status, &value, 100, -1); }},
      {"read block 10000", [&] { return SocketReadData(buf.data(), 100, 1, 0xC9, 0, &status, &value, 100, 10000); }},
      {"read block 9994", [&] { return SocketReadData(buf.data(), 100, 1, 0xC9, 0, &status, &value, 100, 9994); }},
      {"write block 0", [&] { return SocketWriteData(buf.data(), 100, 1, 0xCA, 0, &status, &value, 100, 0); }},
      {"write block -1", [&] { return SocketWriteData(buf.data(), 100, 1, 0xCA, 0, &status, &value, 100, -1); }},
      {"write block 9988", [&] { return SocketWriteData(buf.data(), 100, 1, 0xCA, 0, &status, &value, 100, 9988); }},
      {"write of no bytes, block 0",
       [&] { return SocketWriteData(buf.data(), 0, 1, 0xCA, 0, &status, &value, 100, 0); }},
      {"more blocks than indices",
       [&] { return SocketReadData(buf.data(), 0x10000, 1, 0xC9, 0, &status, &value, 100, 1); }},
      {"on-line 20000", [&] { return SocketReadDataOnline(buf.data(), 20000, 1, &status, &value, 100); }},
      {"on-line 9994", [&] { return SocketReadDataOnline(buf.data(), 9994, 1, &status, &value, 100); }},
      {"read null buffer", [&] { return SocketReadData(nullptr, 100, 1, 0xC9, 0, &status, &value, 100, 64); }},
      {"write null buffer", [&] { return SocketWriteData(nullptr, 100, 1, 0xCA, 0, &status, &value, 100, 64); }},
      {"on-line null buffer", [&] { return SocketReadDataOnline(nullptr, 10, 1, &status, &value, 100); }},
      {"command null status", [&] { return SocketSendCommand(1, 0x80, 0, nullptr, &value, 100); }},
      {"read null status", [&] { return SocketReadData(buf.data(), 100, 1, 0xC9, 0, nullptr, &value, 100, 64); }},
      {"write null status", [&] { return SocketWriteData(buf.data(), 100, 1, 0xCA, 0, nullptr, &value, 100, 64); }},
      {"on-line null status", [&] { return SocketReadDataOnline(buf.data(), 10, 1, nullptr, &value, 100); }},
  };
  for (const RefusedCall& c : calls) EXPECT_EQ(c.call(), ZXNET_FAILED) << c.what;
  // Waiting 300 ms shows none of the refused calls wrote a byte.
  EXPECT_TRUE(terminal().drain(300).empty());
}

// The largest blocks fill the packet buffer exactly.
TEST_F(NetRefusals, LargestBlocksStillGo) {
  using T = ScriptedTerminal;
  // A largest read block's reply is 12 + block bytes, and a largest write block's packet is 18 +
  // block bytes; each fills the 10005-byte buffer exactly.
  const Bytes area = pattern(ZXNET_MAX_READ_BLOCK, 5);
  terminal().script({T::answer(kCommandSize, reply(1, 0, area)),
                     T::answer(18 + ZXNET_MAX_WRITE_BLOCK, reply(1, 0))});
  Bytes buf(ZXNET_MAX_READ_BLOCK);
  std::uint16_t status = 0;
  EXPECT_EQ(SocketReadData(buf.data(), buf.size(), 1, 0xC9, 0, &status, nullptr, 100, ZXNET_MAX_READ_BLOCK),
            ZXNET_OK);
  EXPECT_EQ(buf, area);
  EXPECT_EQ(SocketWriteData(area.data(), ZXNET_MAX_WRITE_BLOCK, 1, 0xCA, 0, &status, nullptr, 100,
                            ZXNET_MAX_WRITE_BLOCK),
            ZXNET_OK);
  const auto& requests = terminal().requests();
  // The read reply ran to the buffer's end, so the write packet's trailing bytes are the area's
  // last two bytes, not zeros.
  ASSERT_EQ(requests.size(), 2u);
  // The trailing bytes are what the read left at the buffer's last two bytes.
  EXPECT_EQ(requests[1], dataPacket(1, 0xCA, 0, 0, slice(area, 0, ZXNET_MAX_WRITE_BLOCK),
                                    slice(area, ZXNET_MAX_READ_BLOCK - 2, 2)));
}

}  // namespace
}  // namespace zxnet_test
