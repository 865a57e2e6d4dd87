/*
 * Checks the two frame codecs. Text frames are built from a command, an end character and an
 * optional XOR check byte, and replies are scanned back into text with a verify verdict. Block
 * frames are fed in pieces to a reader that checks a leading count byte, the record bytes and a
 * trailing sum.
 */
#include <gtest/gtest.h>

#include <string>

#include "pellowif/block_frame.h"
#include "pellowif/text_frame.h"

namespace tf = pellowif::text_frame;
namespace bf = pellowif::block_frame;

namespace {

tf::Bytes bytes(const std::string& text) { return tf::Bytes(text.begin(), text.end()); }

// The check byte is the XOR of every byte before it, end character included, so withXor("CALL01!")
// is what build gives with the check switched on.
tf::Bytes withXor(const std::string& text) {
  auto b = bytes(text);
  b.push_back(tf::xorOf(b));
  return b;
}

}  // namespace

TEST(TextFrame, EndCharacterAndCheckByteFollowTheText) {
  EXPECT_EQ(tf::build("CALL01", '!', true), withXor("CALL01!"));
  EXPECT_EQ(tf::build("CALL01", '!', false), bytes("CALL01!"));
  EXPECT_EQ(tf::build("CK!", '!', false), bytes("CK!"));  // already ended
  EXPECT_EQ(tf::build("CK", 0, false), bytes("CK"));       // no end character
}

// 4093 characters plus the end character and the check byte make 4095 bytes and are accepted; one
// character more is refused, and so is an end character inside the text.
TEST(TextFrame, RefusesAnEmbeddedEndCharacterAndOverlongText) {
  EXPECT_FALSE(tf::build("CD!CJ", '!', false));
  EXPECT_FALSE(tf::build(std::string(4094, 'A'), '!', true));
  EXPECT_TRUE(tf::build(std::string(4093, 'A'), '!', true));
}

TEST(TextFrame, ReplyFormsDecideCommandVerify) {
  struct Case {
    tf::Bytes received;
    tf::ReplyMode mode;
    bool complete;
    std::string text;
    std::optional<bool> verify;
    bool checkFailed;
  };
  // Flipping the lowest bit gives a check byte that cannot match the XOR.
  auto bad = withXor("DATA!");
  bad.back() ^= 0x01;
  const Case cases[] = {
      {withXor("DATA!"), tf::ReplyMode::Normal, true, "DATA", true, false},
      {bad, tf::ReplyMode::Normal, true, "ERROR", true, true},
      {bytes("DATA!"), tf::ReplyMode::Normal, true, "DATA", false, false},
      {bytes("DATA!"), tf::ReplyMode::WaitForCheckByte, false, "", std::nullopt, false},
      {bytes("DATA"), tf::ReplyMode::Normal, false, "", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto scan = tf::scan(c.received, '!', c.mode);
    EXPECT_EQ(scan.complete, c.complete);
    EXPECT_EQ(scan.text, c.text);
    EXPECT_EQ(scan.verify, c.verify);
    EXPECT_EQ(scan.checkFailed, c.checkFailed);
  }
  // Without an end character nothing ever completes.
  EXPECT_FALSE(tf::scan(bytes("DATA!"), 0, tf::ReplyMode::Normal).complete);
}

// Only WaitForCheckByte mode completes at timeout: the last byte is dropped, so "#OK!" yields
// "#OK" with verify off; empty input stays incomplete.
TEST(TextFrame, TimeOutWhileWaitingForTheCheckByteDropsTheLastByte) {
  const auto scan = tf::atTimeout(bytes("#OK!"), tf::ReplyMode::WaitForCheckByte);
  EXPECT_TRUE(scan.complete);
  EXPECT_EQ(scan.text, "#OK");
  EXPECT_EQ(scan.verify, false);
  EXPECT_FALSE(tf::atTimeout(bytes("#OK"), tf::ReplyMode::Normal).complete);
  EXPECT_FALSE(tf::atTimeout({}, tf::ReplyMode::WaitForCheckByte).complete);
}

TEST(BlockFrame, CountRecordsAndSum) {
  {
    bf::Reader empty;
    EXPECT_EQ(empty.feed(std::vector<std::uint8_t>{0, 0}), bf::Status::Complete);
    EXPECT_TRUE(empty.records().empty());
  }
  // A count byte of 1, then 16 record bytes, then the sum of all of them; the reader yields those
  // 16 bytes as its records.
  std::vector<std::uint8_t> frame{1};
  for (int i = 0; i < 16; ++i) frame.push_back(static_cast<std::uint8_t>(0x10 + i));
  frame.push_back(bf::sumOf(frame));
  {
    bf::Reader reader;
    // In pieces, with a trailing byte that is not the frame's.
    EXPECT_EQ(reader.feed(std::span(frame).first(5)), bf::Status::NeedMore);
    auto rest = std::vector<std::uint8_t>(frame.begin() + 5, frame.end());
    rest.push_back(0x99);
    EXPECT_EQ(reader.feed(rest), bf::Status::Complete);
    ASSERT_EQ(reader.records().size(), 16u);
    EXPECT_EQ(reader.records()[0], 0x10);
  }
  frame.back() ^= 0xFF;
  bf::Reader wrong;
  EXPECT_EQ(wrong.feed(frame), bf::Status::BadCheck);
  EXPECT_TRUE(wrong.records().empty());
}
