// The raw command: the hex request read from the caller buffer and the
// reply written back, never past character 65.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acpanel/commands/raw_command.h"
#include "acpanel/tests/cmd_scripted_panel.h"

namespace acpanel::raw {
namespace {

using testing::Bytes;
using testing::replyFrame;
using testing::ScriptedPanel;

// A caller buffer of 66 characters and a guard zone behind it.
struct GuardedBuffer {
  // Characters 0-65 are the caller buffer and 66-79 a run of '#' that no call may touch;
  // guardIntact checks only that run.
  std::string bytes = std::string(66, ' ') + std::string(14, '#');
  explicit GuardedBuffer(const std::string& request) {
    bytes.replace(0, 6, "001007");
    bytes.replace(6, request.size(), request);
    // The request text occupies characters 6-65, so the zero is written only when it fits there; a
    // 60-character request ends at character 65 with none.
    if (request.size() < 60) bytes[6 + request.size()] = '\0';
  }
  char* data() { return bytes.data(); }
  bool guardIntact() const { return bytes.substr(66) == std::string(14, '#'); }
  std::string text(std::size_t from, std::size_t count) const { return bytes.substr(from, count); }
};

TEST(RawCommand, RequestIsReadFromTheHexText) {
  EXPECT_EQ(requestOf(GuardedBuffer("D9").data()), (Bytes{0xD9}));
  // Hex digits are read in either case, and an odd trailing digit becomes a byte of its own:
  // "eb0A1" gives EB 0A 01.
  EXPECT_EQ(requestOf(GuardedBuffer("eb0A1").data()), (Bytes{0xEB, 0x0A, 0x01}));
  EXPECT_EQ(requestOf(GuardedBuffer("").data()), Bytes{});
  // Sixty characters with no zero among them give an empty request.
  EXPECT_EQ(requestOf(GuardedBuffer(std::string(60, 'A')).data()), Bytes{});  // no zero within 60
  // One non-hex character makes the whole request unreadable.
  EXPECT_EQ(requestOf(GuardedBuffer("D9G0").data()), std::nullopt);
}

TEST(RawCommand, ReplyIsWrittenAsHexUpToCharacter65) {
  ScriptedPanel panel;
  // Status 55 and 29 data bytes make 30 hex pairs, characters 6-65: data byte k lands at 8 + 2k,
  // so bytes 27 and 28 (1B, 1C) fill 62-65.
  Bytes data(29);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
  panel.replies = {replyFrame(0x55, data)};
  GuardedBuffer buffer("5501");
  EXPECT_EQ(send(panel, {0x55, 0x01}, buffer.data()), 'S');
  EXPECT_EQ(buffer.text(6, 4), "5500");
  EXPECT_EQ(buffer.text(62, 4), "1B1C");
  EXPECT_TRUE(buffer.guardIntact());
  EXPECT_EQ(panel.sent[0].command, 0x55);
  EXPECT_EQ(panel.sent[0].wait.firstByteMs, 300);
  EXPECT_EQ(panel.sent[0].wait.area, 40u);

  ScriptedPanel shortReply;
  shortReply.replies = {replyFrame(0xFB, {0x01})};
  GuardedBuffer small("AA");
  EXPECT_EQ(send(shortReply, {0xAA}, small.data()), 'S');
  EXPECT_EQ(small.text(6, 4), "FB01");
  // Everything after the written hex, up to character 65, is cleared to zero.
  EXPECT_EQ(small.text(10, 56), std::string(56, '\0'));
  EXPECT_TRUE(small.guardIntact());
}

TEST(RawCommand, ThirtyDataBytesWouldOverflowAndAreWrong) {
  ScriptedPanel panel;
  // Thirty data bytes would need hex up to character 67, so the call answers 'W' and writes
  // nothing.
  panel.replies = {replyFrame(0x55, Bytes(30, 0x11))};
  GuardedBuffer buffer("55");
  const std::string before = buffer.bytes;
  EXPECT_EQ(send(panel, {0x55}, buffer.data()), 'W');
  EXPECT_EQ(buffer.bytes, before);
}

TEST(RawCommand, SilenceAndRefusalsLeaveTheirTexts) {
  // With no replies the request is sent three times before 'R'.
  ScriptedPanel silent;
  GuardedBuffer quiet("D9");
  EXPECT_EQ(send(silent, {0xD9}, quiet.data()), 'R');
  EXPECT_EQ(silent.sent.size(), 3u);
  EXPECT_EQ(quiet.text(6, 10), "NO RESPOSE");
  EXPECT_EQ(quiet.text(16, 49), std::string(49, '\0'));
  EXPECT_TRUE(quiet.guardIntact());

  ScriptedPanel rejecting;
  // An unanswered first send followed by status FA returns FA itself after two sends.
  rejecting.replies = {{}, replyFrame(0xFA)};
  GuardedBuffer rejected("D9");
  EXPECT_EQ(send(rejecting, {0xD9}, rejected.data()), 0xFA);
  EXPECT_EQ(rejecting.sent.size(), 2u);
  EXPECT_EQ(rejected.text(6, 13), "COMMAND ERROR");
  EXPECT_EQ(rejected.text(19, 47), std::string(47, '\0'));
  EXPECT_TRUE(rejected.guardIntact());

  ScriptedPanel refusing;
  refusing.replies = {replyFrame(0xFD)};
  EXPECT_EQ(send(refusing, {0xD9}, GuardedBuffer("D9").data()), 0xFD);

  // Altering one bit of the frame's last byte makes the reply wrong: 'W'.
  Bytes damaged = replyFrame(0x55, {0x01});
  damaged.back() ^= 0x01;
  ScriptedPanel wrong;
  wrong.replies = {damaged};
  EXPECT_EQ(send(wrong, {0x55}, GuardedBuffer("55").data()), 'W');
}

}  // namespace
}  // namespace acpanel::raw
