// Data areas in blocks: splitting, block indices, refusals, the data
// packet's trailing bytes.
#include "zxnet/tests/terminal_fixture.h"

namespace zxnet_test {
namespace {

using NetBlocks = ConnectedTerminal;
using T = ScriptedTerminal;

// The 1836-byte area goes in 1024-byte blocks, so block 0 asks for 1024 bytes and block 1 for the
// remaining 812 (1836 − 1024). Each reply's data lands at its block's offset in buf, and the value
// answered is the last reply's, 22.
TEST_F(NetBlocks, ReadSplitsTheAreaAndPutsEachBlockInPlace) {
  const Bytes area = pattern(1836, 3);
  terminal().script({T::answer(kCommandSize, reply(1, 11, slice(area, 0, 1024))),
                     T::answer(kCommandSize, reply(1, 22, slice(area, 1024, 812)))});
  // Filling buf with 0xEE first means any byte the read failed to place would show up in the
  // comparison with area.
  Bytes buf(1836, 0xEE);
  // Starting status and value at 9 shows that the call overwrote them.
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  EXPECT_EQ(SocketReadData(buf.data(), 1836, 1, 0xB4, 0x01020304, &status, &value, 100, 1024), ZXNET_OK);
  const auto& requests = terminal().requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], commandPacket(1, 0xB4, 0x01020304, 0, 1024));
  EXPECT_EQ(requests[1], commandPacket(1, 0xB4, 0x01020304, 1, 812));
  EXPECT_EQ(buf, area);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  EXPECT_EQ(value, 22u);
}

// Five 100-byte blocks would make up the 500 bytes, but the reply to block 2 has first field 0.
// The call still answers ZXNET_OK, and reports ZXNET_REFUSED with the refusal's value 0x77.
TEST_F(NetBlocks, WriteRefusedAtBlockTwoStopsThere) {
  const Bytes area = pattern(5 * 100, 9);
  std::vector<T::Step> steps;
  for (std::uint8_t block = 0; block < 3; ++block) {
    // Each data packet is 18 framing bytes plus its 100 data bytes, and blocks 0 and 1 are
    // accepted.
    steps.push_back(T::answer(18 + 100, block < 2 ? reply(1, block) : reply(0, 0x77)));
  }
  terminal().script(steps);
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  EXPECT_EQ(SocketWriteData(area.data(), 500, 2, 0xC6, 5, &status, &value, 100, 100), ZXNET_OK);
  const auto& requests = terminal().requests();
  ASSERT_EQ(requests.size(), 3u);
  for (std::uint16_t block = 0; block < 3; ++block) {
    // Block i carries area bytes i*100 through i*100+99, so block 2 starts at byte 200.
    EXPECT_EQ(requests[block], dataPacket(2, 0xC6, 5, block, slice(area, block * 100u, 100))) << "block " << block;
  }
  EXPECT_EQ(status, ZXNET_REFUSED);
  EXPECT_EQ(value, 0x77u);
  EXPECT_TRUE(terminal().drain(300).empty()) << "blocks 3 and 4 must not be sent";
}

// An exact multiple sends no empty last block; the value is the last reply's.
TEST_F(NetBlocks, WriteOfAnExactMultipleEndsWithAFullBlock) {
  const Bytes area = pattern(48, 1);
  terminal().script({T::answer(18 + 24, reply(1, 1)), T::answer(18 + 24, reply(1, 2))});
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  // 48 bytes in 24-byte blocks gives exactly 48 / 24 = 2 packets. The value answered is the second
  // reply's, 2.
  EXPECT_EQ(SocketWriteData(area.data(), 48, 1, 0xC6, 0, &status, &value, 100, 24), ZXNET_OK);
  EXPECT_EQ(terminal().requests().size(), 2u);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  EXPECT_EQ(value, 2u);
  EXPECT_TRUE(terminal().drain(200).empty());
}

// The block size is a valid 1024, so an empty write succeeds here. The refusals test shows that
// the same empty write with block size 0 fails.
TEST_F(NetBlocks, WriteOfNothingSendsNothingAndAnswersAccepted) {
  const std::uint8_t byte = 0;
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  EXPECT_EQ(SocketWriteData(&byte, 0, 1, 0xC6, 0, &status, &value, 100, 1024), ZXNET_OK);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(terminal().drain(200).empty());
}

// The trailing bytes carry what the packet buffer holds: zero after a reply
// without data, even when an earlier read filled the buffer further.
TEST_F(NetBlocks, DataPacketTrailingBytesAreZeroAfterAReplyWithoutData) {
  // The first read's reply takes up 12 + 40 = 52 bytes, and the write's 26-byte packet (18 + 8)
  // puts its trailing bytes within that span. The command's 10-byte reply in between is what
  // leaves them at zero.
  terminal().script({T::answer(kCommandSize, reply(1, 0, pattern(40, 0x41))),
                     T::answer(kCommandSize, reply(1, 0)), T::answer(18 + 8, reply(1, 0))});
  Bytes got(40);
  std::uint16_t status = 0;
  ASSERT_EQ(SocketReadData(got.data(), 40, 1, 0xC9, 0, &status, nullptr, 100, 40), ZXNET_OK);
  ASSERT_EQ(SocketSendCommand(1, 0x80, 0, &status, nullptr, 100), ZXNET_OK);
  const Bytes data = pattern(8, 0x61);
  ASSERT_EQ(SocketWriteData(data.data(), 8, 1, 0xCA, 0, &status, nullptr, 100, 8), ZXNET_OK);
  const auto& requests = terminal().requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], dataPacket(1, 0xCA, 0, 0, data, {0, 0}));
}

// A refusal to a block read is complete at its ten bytes.
TEST_F(NetBlocks, RefusedReadEndsAtTheRefusalWithoutWaiting) {
  // Block 0 is accepted with 16 bytes. The reply to block 1 is a refusal with value 8, which ends
  // the 32-byte read at its second block.
  terminal().script({T::answer(kCommandSize, reply(1, 0, pattern(16, 1))), T::answer(kCommandSize, reply(2, 8))});
  Bytes buf(32, 0xEE);
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SocketReadData(buf.data(), 32, 1, 0xC9, 0, &status, &value, 100, 16), ZXNET_OK);
  // The refusal ends the receive at its 10 bytes. Waiting for the 12 + 16 bytes an accepted block
  // brings would run on to the reply wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(status, ZXNET_REFUSED);
  EXPECT_EQ(value, 8u);
  // Block 0 filled the first 16 bytes; the refused block 1 never wrote the last 16.
  EXPECT_EQ(slice(buf, 16, 16), Bytes(16, 0xEE)) << "a refused block leaves the caller's bytes alone";
}

}  // namespace
}  // namespace zxnet_test
