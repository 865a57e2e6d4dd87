// Framing, addressing and the commands of both generations.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "session_fixture.h"

namespace velsim::panels::testing {
namespace {

namespace w = wire;

TEST_F(PanelSessionTest, TakesFramesInChunksOfAnySizeAndOnlyTheAddressedPanelAnswers) {
  Bytes stream = request_frame(1, w::kPoll);
  append(stream, request_frame(7, w::kSetDoorRelayTime, Bytes{9}));  // nobody has address 7
  append(stream, request_frame(0, w::kSetDoorRelayTime, Bytes{4}));
  append(stream, request_frame(1, w::kVersion));
  // The expected replies are panel 1's poll, panel 0's accepted relay time and panel 1's version.
  // The frame for address 7 adds nothing.
  Bytes expected = good(1, w::kPoll, {0x00});
  append(expected, good(0, w::kAccepted));
  append(expected, good(1, w::kVersion, {0x21}));

  // The 26-byte stream is cut into pieces of 1, 2, 5 and 64 bytes; with 64 it arrives in a single
  // call.
  for (const std::size_t chunk : {1u, 2u, 5u, 64u}) {
    // Each pass gets fresh panels and a fresh session, so a relay time set in one pass cannot leak
    // into the next.
    newer = std::make_shared<PanelDevice>(Generation::Newer, 1);
    older = std::make_shared<PanelDevice>(Generation::Older, 0);
    session = std::make_unique<LineSession>(std::vector{newer, older}, "chunks", speaker, nullptr,
                                            std::chrono::milliseconds(0));
    Bytes got;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      // The last piece is cut short: with chunk 5, the stream ends with a one-byte piece at offset
      // 25.
      append(got, feed(ByteView(stream).subspan(at, std::min(chunk, stream.size() - at))));
    }
    EXPECT_EQ(got, expected) << "chunk " << chunk;
    EXPECT_EQ(older->snapshot().door_relay_time, 4);
    // 5 is the newer panel's relay time when no setting has reached it.
    EXPECT_EQ(newer->snapshot().door_relay_time, 5) << "a frame for address 7 reached panel 1";
  }
}

TEST_F(PanelSessionTest, FrameLengthsAndFlagFormsFollowTheAddressedPanelsGeneration) {
  struct Case {
    std::uint8_t address;
    std::uint8_t command;
    Bytes data;
    // Points at the snapshot field where each command's flags land.
    std::vector<bool> PanelState::*flags;
    std::vector<bool> expected;
  };
  // The older panel at 0 takes one ASCII '0' or '1' per flag. The newer panel at 1 packs the flags
  // into a byte, lowest bit first: 0x0D is 1101 in binary, giving true, false, true, true, and
  // 0x43 sets bits 0, 1 and 6 of seven.
  const std::vector<Case> cases = {
      {0, w::kBuzzer, {'1', '0', '1', '1'}, &PanelState::buzzer_flags, {true, false, true, true}},
      {1, w::kBuzzer, {0x0D}, &PanelState::buzzer_flags, {true, false, true, true}},
      {0, w::kAlarmInputs, {'1', '1', '0', '0', '0', '0', '1'}, &PanelState::alarm_flags,
       {true, true, false, false, false, false, true}},
      {1, w::kAlarmInputs, {0x43}, &PanelState::alarm_flags, {true, true, false, false, false, false, true}},
      {0, w::kInterface, {'1'}, &PanelState::interface_flags, {true}},
      {1, w::kInterface, {0x02}, &PanelState::interface_flags, {false, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ask(c.address, c.command, c.data), good(c.address, w::kAccepted)) << int(c.command);
    const auto& panel = c.address == 0 ? older : newer;
    EXPECT_EQ(panel->snapshot().*c.flags, c.expected) << int(c.command);
    // The raw data bytes are also kept under the command byte, in whichever form they arrived.
    EXPECT_EQ(panel->snapshot().settings.at(c.command), c.data);
  }
  // A newer panel reads the first byte of an older four-character frame as
  // the whole request; the rest does not frame.
  EXPECT_EQ(feed(request_frame(1, w::kBuzzer, Bytes{'1', '0', '1', '1'})), good(1, w::kRejected));
}

TEST_F(PanelSessionTest, OneCommandByteWithTwoFormsIsToldApartByItsCheckByte) {
  const Bytes text(20, 'A');
  EXPECT_EQ(ask(1, w::kLine1, text), good(1, w::kAccepted));
  EXPECT_EQ(newer->snapshot().display_lines[0], std::string(20, 'A'));

  Bytes bitmap(16, 0x3C);
  bitmap.push_back(0);  // frame counter
  EXPECT_EQ(ask(1, w::kLine1, bitmap), good(1, w::kAccepted));
  Bytes closing(16, 0);
  // A counter of kClosingFrame ends the transfer.
  closing.push_back(w::kClosingFrame);
  EXPECT_EQ(ask(1, w::kLine1, closing), good(1, w::kAccepted));
  const auto s = newer->snapshot();
  ASSERT_EQ(s.transfers.size(), 1u);
  // The closing frame's bytes are not stored as a frame, but both counters, 0 and 0xFF, are kept.
  EXPECT_EQ(s.transfers[0].frames, std::vector<Bytes>{Bytes(16, 0x3C)});
  EXPECT_EQ(s.transfers[0].counters, (Bytes{0, 0xFF}));
  EXPECT_FALSE(s.open_transfer);

  // A text whose first 17 characters and the 18th look like a bitmap frame with a good check.
  Bytes tricky(17, 'B');
  // The 18th byte is the check a 17-byte bitmap frame would carry, so the first 18 data bytes also
  // form a valid short frame. The full 20-byte text must still be taken as text, adding no
  // transfer.
  tricky.push_back(check_of(w::kLine1, ByteView(tricky)));
  tricky.resize(20, ' ');
  EXPECT_EQ(ask(1, w::kLine1, tricky), good(1, w::kAccepted));
  EXPECT_EQ(newer->snapshot().display_lines[0], std::string(tricky.begin(), tricky.end()));
  EXPECT_EQ(newer->snapshot().transfers.size(), 1u);

  // kAlarmPins also has two forms: two pin bytes followed by '1', or four pin bytes followed by
  // '0'.
  EXPECT_EQ(ask(1, w::kAlarmPins, {0x12, 0x34, '1'}), good(1, w::kAccepted));
  EXPECT_EQ(newer->snapshot().alarm_pins, (std::vector<Bytes>{{0x12, 0x34}}));
  EXPECT_EQ(ask(1, w::kAlarmPins, {0x12, 0x34, 0x56, 0x78, '0'}), good(1, w::kAccepted));
  // After the long form the list holds two pins, not three, so the long form replaces what the
  // short form stored.
  EXPECT_EQ(newer->snapshot().alarm_pins, (std::vector<Bytes>{{0x12, 0x34}, {0x56, 0x78}}));
}

TEST_F(PanelSessionTest, DrawnBlocksStayAndAnotherCommandsFrameEndsAnUnclosedTransfer) {
  // Builds a 16-byte block, its counter and, for kDrawBitmap, a value byte; kLine1 frames carry no
  // value byte.
  auto frame = [](std::uint8_t fill, std::uint8_t counter, std::optional<std::uint8_t> value) {
    Bytes d(16, fill);
    d.push_back(counter);
    if (value) d.push_back(*value);
    return d;
  };
  // Row 1: blocks 2 and 3, no closing frame; twice, as passes repeat it.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(ask(1, w::kDrawBitmap, frame(0x11, 2, 7)), good(1, w::kAccepted));
    EXPECT_EQ(ask(1, w::kDrawBitmap, frame(0x22, 3, 7)), good(1, w::kAccepted));
  }
  // Block 2 is drawn again with new bytes, and drawn_blocks keeps only the latest content for each
  // block number.
  EXPECT_EQ(ask(1, w::kDrawBitmap, frame(0x33, 2, 7)), good(1, w::kAccepted));
  // A kLine1 bitmap frame arrives while the draw transfer is still open. It ends that transfer
  // unclosed and opens a transfer of its own.
  EXPECT_EQ(ask(1, w::kLine1, frame(0x44, 0, std::nullopt)), good(1, w::kAccepted));
  const auto s = newer->snapshot();
  EXPECT_EQ(s.drawn_blocks, (std::map<std::uint8_t, Bytes>{{2, Bytes(16, 0x33)}, {3, Bytes(16, 0x22)}}));
  ASSERT_EQ(s.transfers.size(), 1u) << "the unclosed draw transfer was lost";
  EXPECT_EQ(s.transfers[0].command, w::kDrawBitmap);
  // The counters record every draw frame in order, repeats included: 2 and 3 from each pass, then
  // 2.
  EXPECT_EQ(s.transfers[0].counters, (Bytes{2, 3, 2, 3, 2}));
  EXPECT_EQ(s.transfers[0].value, 7);
  EXPECT_FALSE(s.transfers[0].closed);
  ASSERT_TRUE(s.open_transfer);
  EXPECT_EQ(s.open_transfer->command, w::kLine1);
}

TEST_F(PanelSessionTest, WrongCheckIsRejectedAndAnUnknownCommandRefusedOnceTheHostIsQuiet) {
  auto frame = request_frame(1, w::kSetDoorRelayTime, Bytes{9});
  // Flipping the lowest bit of the check byte makes the check wrong.
  frame.back() ^= 1;
  EXPECT_EQ(feed(frame), good(1, w::kRejected));
  EXPECT_EQ(newer->snapshot().door_relay_time, 5);

  // An unknown command gets no reply while more input may come. The refusal appears only at end of
  // input.
  EXPECT_TRUE(ask(1, 0x42, {1, 2}).empty());
  EXPECT_EQ(session->end_of_input().joined(), good(1, w::kRefused));
  EXPECT_EQ(ask(1, w::kPoll), good(1, w::kPoll, {0}));

  // The short form of a two-form command with a wrong check, and no long form after it.
  auto short_form = request_frame(1, w::kAlarmPins, Bytes{0x12, 0x34, '1'});
  short_form.back() ^= 1;
  // There is no immediate reply, since a long form could still follow. At end of input the short
  // form is judged on its own and rejected.
  EXPECT_TRUE(feed(short_form).empty());
  EXPECT_EQ(session->end_of_input().joined(), good(1, w::kRejected));

  EXPECT_TRUE(ask(9, 0x42).empty());
  EXPECT_TRUE(session->end_of_input().joined().empty()) << "nobody has address 9";
}

TEST_F(PanelSessionTest, QueriesAnswerTheirExactLengths) {
  newer->fill(5);
  // Key {3, 1} is followed by 16 bytes, so the read-back below returns 18 data bytes.
  ask(1, w::kSetTimeZone, {3, 1, 0x08, 0x00, 0x12, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                            0xAA, 0xAA});
  ask(1, w::kSendCard, {2, 0x01, 0x00, 0x12, 0x3F, 0x05});
  ask(1, w::kSendExpiry, {2, 0x01, 0x00, 0x30, 0x12, 0x31});
  struct Case {
    std::uint8_t command;
    Bytes data;
    std::size_t length;
  };
  // Record {0, 0} is a nine-byte transaction, {0, 4} is the six-byte event at index 4 after
  // fill(5), and an empty request is the eight-byte single read.
  const std::vector<Case> cases = {
      {w::kTransactionCount, {}, 2}, {w::kCardCount, {}, 2},        {w::kTransactionCapacity, {}, 2},
      {w::kCardCapacity, {}, 2},     {w::kUnreadCounts, {}, 4},     {w::kReadDoorRelayTime, {}, 1},
      {w::kReadDoorOpenTime, {}, 1}, {w::kReadAdjust, {}, 1},       {w::kVersion, {}, 1},
      {w::kMode, {}, 1},             {w::kReadTime, {}, 7},         {w::kReadFacility, {}, 10},
      {w::kReadAutoOpen, {}, 3},     {w::kReadCard, {2, 1, 0}, 6},  {w::kReadExpiry, {2, 1, 0}, 6},
      {w::kReadTimeZone, {3, 1}, 18}, {w::kReadMemory, {0xF0, 30}, 30}, {w::kReadRam, {0xFF, 0xFE, '9'}, 9},
      {w::kRecord, {0, 0}, 9},       {w::kRecord, {0, 4}, 6},       {w::kRecord, {}, 8},
  };
  for (const auto& c : cases) {
    const auto reply = ask(1, c.command, c.data);
    // Every reply is three preamble bytes, the address, the status, the expected data length and
    // the check. For kReadTimeZone that is 3 + 1 + 1 + 18 + 1 = 24.
    ASSERT_EQ(reply.size(), 3 + 1 + 1 + c.length + 1) << std::hex << int(c.command) << ": " << to_hex(reply);
    Bytes data(reply.begin() + 5, reply.end() - 1);
    // Rebuilding the reply from its own status and data checks the preamble, address and check
    // byte.
    EXPECT_EQ(reply, good(1, reply[4], data));
  }
  EXPECT_EQ(ask(1, w::kReadCard, {2, 1, 0}), good(1, w::kReadCard, {2, 1, 0, 0x12, 0x3F, 0x05}));
  // Nothing was sent under {2, 1, 1}, and no zone was set under {4, 1}, so both reads find nothing
  // left.
  EXPECT_EQ(ask(1, w::kReadCard, {2, 1, 1}), good(1, w::kNothingLeft));
  EXPECT_EQ(ask(1, w::kReadTimeZone, {4, 1}), good(1, w::kNothingLeft));
  EXPECT_EQ(ask(1, w::kReadMemory, {0xFE, 3}), good(1, w::kReadMemory, {0xFE, 0xFF, 0x00}));
}

TEST_F(PanelSessionTest, ClockCountersAndCapacity) {
  EXPECT_EQ(ask(1, w::kSetTime, {0x24, 0x02, 0x29, 0x04, 0x10, 0x00, 0x00}), good(1, w::kAccepted));
  const auto reply = ask(1, w::kReadTime);
  ASSERT_EQ(reply.size(), 13u);
  // Only the first four bytes of the time reply are compared with what was set.
  EXPECT_EQ(Bytes(reply.begin() + 5, reply.begin() + 9), (Bytes{0x24, 0x02, 0x29, 0x04}));
  EXPECT_EQ(ask(1, w::kSetTime, {0x23, 0x02, 0x29, 0x03, 0x10, 0x00, 0x00}), good(1, w::kRejected));

  EXPECT_EQ(ask(1, w::kSetCardCapacity, {0x4E, 0x20}), good(1, w::kAccepted));
  // 0x4E20 is 20000. One more than that is over capacity, and the stored value stays 20000.
  EXPECT_EQ(ask(1, w::kSetCardCapacity, {0x4E, 0x21}), good(1, w::kOverCapacity));
  EXPECT_EQ(ask(1, w::kCardCapacity), good(1, w::kCardCapacity, {0x4E, 0x20}));

  newer->fill(10);  // records 4 and 9 are events
  ask(1, w::kRecord);
  // A frame whose command byte is kAccepted serves as the acknowledgement for the single read
  // before it.
  ask(1, w::kAccepted);
  // Ten records with two events leave 8 transactions. With one acknowledged, 7 remain unread
  // alongside the 2 events.
  EXPECT_EQ(ask(1, w::kTransactionCount), good(1, w::kTransactionCount, {0, 8}));
  EXPECT_EQ(ask(1, w::kUnreadCounts), good(1, w::kUnreadCounts, {0, 7, 0, 2}));
  EXPECT_EQ(ask(1, w::kDeleteTransactions), good(1, w::kAccepted));
  // Deleting transactions zeroes both unread counts, events included.
  EXPECT_EQ(ask(1, w::kUnreadCounts), good(1, w::kUnreadCounts, {0, 0, 0, 0}));

  // A second value above what four digits hold, for the host to refuse.
  newer->modify([](PanelState& s) { s.unread_counts_second = 10000; });
  // 10000 is 0x2710, so it is sent as 0x27 0x10.
  EXPECT_EQ(ask(1, w::kUnreadCounts), good(1, w::kUnreadCounts, {0, 0, 0x27, 0x10}));
}

TEST_F(PanelSessionTest, AFrameForNobodyInTheOtherGenerationsFormDoesNotSwallowTheNextFrame) {
  // An older panel first on the line, and a newer panel's one-byte buzzer
  // frame for an address nobody has, then a poll.
  session = std::make_unique<LineSession>(std::vector{older, newer}, "mixed", speaker, nullptr,
                                          std::chrono::milliseconds(0));
  // The older panel comes first, and its buzzer frame carries four data bytes. If the session used
  // that length for this frame to address 7, it would eat into the poll that follows.
  Bytes stream = request_frame(7, w::kBuzzer, Bytes{0x0D});
  append(stream, request_frame(1, w::kPoll));
  EXPECT_EQ(feed(stream), good(1, w::kPoll, {0x00}));
}

}  // namespace
}  // namespace velsim::panels::testing
