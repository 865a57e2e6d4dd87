// Arguments that do not fit their fields, and results that would not fit
// the caller's buffers, are refused: nothing goes out on the line and no
// byte is written past what the caller gave. The line is a pseudo-terminal
// whose other side the test holds.
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "pellowif/pellowif.h"
#include "pellowif/tests/pty_port_fixture.h"

namespace {

constexpr int kPort = 7;

class OpenLine : public PtyPortTest {
 protected:
  OpenLine() : PtyPortTest("pellowif-refusals", kPort) {}

  // Everything the library has written so far.
  std::string sent() const {
    std::string bytes;
    char buf[256];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  void reply(const std::string& text) const { ASSERT_EQ(::write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
};

}  // namespace

TEST_F(OpenLine, FieldsThatDoNotFitSendNothing) {
  uint8_t buf[256] = {};
  char out[PW_REPLY_BUFFER] = "untouched";
  int n = -7;
  EXPECT_EQ(ReadRAMData(handle_, 256, buf), 0);
  EXPECT_EQ(ReadEEPROMData(handle_, 0x10000, buf), 0);
  EXPECT_EQ(ReadFlashData(handle_, 0x1000000, buf), 0);
  EXPECT_EQ(ReadFlashData(handle_, -1, buf), 0);
  EXPECT_EQ(ReadFlashPageData(handle_, 0x10000, buf), 0);
  EXPECT_EQ(WriteRAMByte(handle_, 1, 256), 0);
  EXPECT_EQ(WriteEEPROMByte(handle_, 0x10000, 0), 0);
  EXPECT_EQ(WriteEEPROMData(handle_, -1, buf), 0);
  EXPECT_EQ(WriteFlashPageData(handle_, 0x10000, buf), 0);
  EXPECT_EQ(ResetClock(handle_, -1), 0);
  EXPECT_EQ(RealFeedback(handle_, 1, 256, -1, 0), 0);
  EXPECT_EQ(RealFeedback(handle_, 256, 0, 5, 0), 0);  // a 1-byte ID
  EXPECT_EQ(RealAnswerLossInfo(handle_, 1, 2), 0);
  EXPECT_EQ(RealReadRecordBack(handle_, -1), 0);
  EXPECT_EQ(RealReadRecordEx(handle_, 10, 1, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(ReadAllStringRecord(handle_, 0, 65, out), PW_STRINGS_TOO_MANY);
  EXPECT_EQ(ReadAllStringRecord(handle_, -1, 1, out), PW_STRINGS_WRITE_FAILED);
  EXPECT_EQ(BatchReadRecordEx(handle_, 1, 15, &n, out), PW_BATCH_BAD_SIZE);
  EXPECT_EQ(SetClockMark(handle_, '!'), 0);  // the end character would split the command
  RealRecord tooSmall{};
  tooSmall.size = 2;
  EXPECT_EQ(RealReadRecord(handle_, 1, &tooSmall), 0);
  EXPECT_EQ(sent(), "");

  // The same calls with fields that fit do go out.
  EXPECT_EQ(RealFeedback(handle_, 1, 0x12, -1, 0x34), 1);
  const std::string frame = sent();
  ASSERT_EQ(frame.size(), 12u);
  EXPECT_EQ(frame.substr(0, 11), "EM01011234!");
}

TEST_F(OpenLine, RealTimeResultsStayWithinTheCallersSize) {
  // A card-only reply, ended by the end character without a check byte.
  unsigned char record[sizeof(RealRecord)];
  std::memset(record, 0xCC, sizeof record);
  const int32_t size = 24;
  std::memcpy(record, &size, sizeof size);
  reply("1234567890!");
  ASSERT_EQ(RealReadRecord(handle_, 1, reinterpret_cast<RealRecord*>(record)), 1);
  EXPECT_EQ(std::memcmp(record + 4, "1234567890", 10), 0);
  for (std::size_t i = size; i < sizeof record; ++i) ASSERT_EQ(record[i], 0xCC) << i;

  char card[sizeof(RealCard)];
  std::memset(card, 0x5A, sizeof card);
  reply("1234567890!");
  ASSERT_EQ(GetCardOnReader(handle_, 1, card), 1);
  EXPECT_STREQ(card, "1234567890");
  for (std::size_t i = PW_CARD_ON_READER_SIZE; i < sizeof card; ++i) ASSERT_EQ(card[i], 0x5A) << i;
}

TEST(CardText, ConvertedInPlaceByTheCardStyle) {
  char text[PW_CARD_TEXT_BUFFER] = "A42";
  ASSERT_EQ(SetCardStyle(2), 1);
  EXPECT_EQ(TransToStandardCard(text, 0), 1);
  EXPECT_STREQ(text, "1200000000004142");
  ASSERT_EQ(SetCardStyle(3), 1);
  char number[PW_CARD_TEXT_BUFFER] = "2000000";  // above 0xFFFFF
  EXPECT_EQ(TransToStandardCard(number, 0), 0);
  EXPECT_STREQ(number, "2000000");
  ASSERT_EQ(SetCardStyle(1), 1);
  char kept[PW_CARD_TEXT_BUFFER] = "12345";
  EXPECT_EQ(TransToStandardCard(kept, 0), 1);
  EXPECT_STREQ(kept, "12345");
}
