// The serial stand-in over a pseudo-terminal: commands, data areas, the time-
// out given, and opening through a modem.
#include "outside/zxser/tests/pty_terminal.h"

namespace zxser_test {
namespace {

using zxnet_test::commandPacket;
using zxnet_test::dataPacket;
using zxnet_test::pattern;
using zxnet_test::reply;
using zxnet_test::slice;
using Step = PtyTerminal::Step;
using ZxSerLine = SerialTerminal;

// A block size of 32 splits the 40-byte area into blocks of 32 and 8, sent with block indexes 0
// and 1. The read's value is the last reply's 8. The second write reply gives status REFUSED with
// code 4, yet the call still returns ZXSER_OK.
TEST_F(ZxSerLine, CommandReadAndWriteGoInPacketsAndBlocks) {
  ASSERT_EQ(ZxSerOpen(kPort, 0, nullptr), ZXSER_OK);
  const Bytes area = pattern(40, 0x11);
  // Each step's length is the exact request size: 14 bytes for a command packet, or 18 plus the
  // block for a data packet.
  terminal_.script({{14, reply(1, 0x010065)},
                    {14, reply(1, 7, slice(area, 0, 32))},
                    {14, reply(1, 8, slice(area, 32, 8))},
                    {18 + 32, reply(1, 9)},
                    {18 + 8, reply(3, 4)}});
  // Both are preset to 9 so that a missed write to an out-parameter would show.
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  EXPECT_EQ(ZxSerSendCommand(2, 0x79, 0, &status, &value, 1000), ZXSER_OK);
  EXPECT_EQ(status, ZXSER_ACCEPTED);
  EXPECT_EQ(value, 0x010065u);

  Bytes buf(40);
  EXPECT_EQ(ZxSerReadData(buf.data(), 40, 2, 0xB4, 1, &status, &value, 1000, 32), ZXSER_OK);
  EXPECT_EQ(buf, area);
  EXPECT_EQ(value, 8u);

  EXPECT_EQ(ZxSerWriteData(area.data(), 40, 2, 0xB5, 1, &status, &value, 1000, 32), ZXSER_OK);
  EXPECT_EQ(status, ZXSER_REFUSED);
  EXPECT_EQ(value, 4u);

  const auto& requests = terminal_.requests();
  ASSERT_EQ(requests.size(), 5u);
  // The plain command carries 0xFFFF where block packets carry their index, and 0 where they carry
  // the block size.
  EXPECT_EQ(requests[0], commandPacket(2, 0x79, 0, 0xFFFF, 0));
  EXPECT_EQ(requests[1], commandPacket(2, 0xB4, 1, 0, 32));
  EXPECT_EQ(requests[2], commandPacket(2, 0xB4, 1, 1, 8));
  EXPECT_EQ(requests[3], dataPacket(2, 0xB5, 1, 0, slice(area, 0, 32)));
  EXPECT_EQ(requests[4], dataPacket(2, 0xB5, 1, 1, slice(area, 32, 8)));
}

// Each reply is awaited for the time-out given; a command gets three tries.
TEST_F(ZxSerLine, SilentTerminalFailsAfterThreeWaitsOfTheTimeOutGiven) {
  ASSERT_EQ(ZxSerOpen(kPort, 0, nullptr), ZXSER_OK);
  // Three silent steps, one per attempt, each take in a 14-byte packet and answer nothing.
  terminal_.script({{14, {}}, {14, {}}, {14, {}}});
  std::uint16_t status = 9;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ZxSerSendCommand(1, 0x80, 0, &status, nullptr, 300), ZXSER_FAILED);
  const auto took = std::chrono::steady_clock::now() - start;
  // Three 300 ms waits make at least 900 ms. The upper bound leaves room for scheduling but
  // catches a longer wait per attempt.
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(2500));
  EXPECT_EQ(terminal_.requests().size(), 3u);
}

// Every refusal here must happen before anything is written, which the final drain checks.
TEST_F(ZxSerLine, RefusedCallsSendNothing) {
  std::uint16_t status = 0;
  EXPECT_EQ(ZxSerSendCommand(1, 0x80, 0, &status, nullptr, 1000), ZXSER_FAILED) << "no line open";
  EXPECT_EQ(ZxSerPowerOn(), ZXSER_FAILED) << "no line open";
  // Port 0 lies outside 1 to 255.
  EXPECT_EQ(ZxSerOpen(0, 0, nullptr), ZXSER_FAILED);
  ASSERT_EQ(ZxSerOpen(kPort, 0, nullptr), ZXSER_OK);
  Bytes buf(100);
  EXPECT_EQ(ZxSerSendCommand(1, 0x80, 0, &status, nullptr, 0), ZXSER_FAILED) << "no time to wait";
  // Block sizes 0 and 10000 lie outside 1 to 9993, the read maximum.
  EXPECT_EQ(ZxSerReadData(buf.data(), 100, 1, 0xC9, 0, &status, nullptr, 1000, 0), ZXSER_FAILED);
  EXPECT_EQ(ZxSerReadData(buf.data(), 100, 1, 0xC9, 0, &status, nullptr, 1000, 10000), ZXSER_FAILED);
  // 9988 is one above ZXSER_MAX_WRITE_BLOCK; the next call has a null buffer.
  EXPECT_EQ(ZxSerWriteData(buf.data(), 100, 1, 0xCA, 0, &status, nullptr, 1000, 9988), ZXSER_FAILED);
  EXPECT_EQ(ZxSerWriteData(nullptr, 100, 1, 0xCA, 0, &status, nullptr, 1000, 64), ZXSER_FAILED);
  // 300 ms of silence on the master shows that no byte went out.
  EXPECT_TRUE(terminal_.drain(300).empty());
}

TEST_F(ZxSerLine, WakeUpReachesTheLine) {
  ASSERT_EQ(ZxSerOpen(kPort, 0, nullptr), ZXSER_OK);
  EXPECT_EQ(ZxSerPowerOn(), ZXSER_OK);
  // Thirty wake-up packets of 14 bytes each make 420 bytes.
  EXPECT_EQ(terminal_.drain(500).size(), 30u * 14u);
}

TEST_F(ZxSerLine, TelephoneNumbersAreCheckedBeforeTheLineIsOpened) {
  // Refused are an empty number, a letter, a hyphen, a lowercase p, a space and a null pointer.
  const char* refused[] = {"", "12a4", "123-45", "p123", "12 34", nullptr};
  for (const char* number : refused) {
    EXPECT_EQ(ZxSerOpen(kPort, 1, number), ZXSER_FAILED) << (number ? number : "null");
  }
  // 64 characters is one past ZXSER_MAX_TELEPHONE.
  EXPECT_EQ(ZxSerOpen(kPort, 1, std::string(64, '5').c_str()), ZXSER_FAILED) << "64 characters";
  // The number is checked before the line opens, so none of these attempts reaches the pty.
  EXPECT_TRUE(terminal_.drain(300).empty());
}

TEST_F(ZxSerLine, DialSucceedsOnConnectAndFailsOnAnyOtherResult) {
  struct Case {
    std::string number;
    std::string answer;
    int expected;
  };
  // The cases cover every allowed character, the longest number with an echo before CONNECT plus a
  // speed, and the numeric "1". NO CARRIER, BUSY and "3" fail.
  const Case cases[] = {
      {"0123456789*#,PTW", "\r\nCONNECT\r\n", ZXSER_OK},
      {std::string(63, '7'), "ATDT...\r\r\nCONNECT 9600\r\n", ZXSER_OK},
      {"5551234", "1\r", ZXSER_OK},
      {"5551234", "\r\nNO CARRIER\r\n", ZXSER_FAILED},
      {"5551234", "\r\nBUSY\r\n", ZXSER_FAILED},
      {"5551234", "3\r", ZXSER_FAILED},
  };
  for (const Case& c : cases) {
    // One line step reads the dial command up to its CR, then sends the whole answer at once.
    terminal_.script({{0, bytesOf(c.answer), true}});
    EXPECT_EQ(ZxSerOpen(kPort, 1, c.number.c_str()), c.expected) << c.answer;
    const auto& requests = terminal_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], bytesOf("ATDT" + c.number + "\r"));
    // Each case starts with no line open. A failed dial has already closed the line, and closing
    // again still returns ZXSER_OK.
    ZxSerClose();
  }
}

}  // namespace
}  // namespace zxser_test
