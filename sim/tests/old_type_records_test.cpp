// The record dialogues of an old-type terminal, fed host bytes directly.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/old_type_records.h"
#include "sim/card/punches.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Expected old-type frame: 0x01, frame number and its complement, data length and its complement,
// the data, then one checksum byte over the data.
Bytes old_frame(std::uint8_t number, const Bytes& data) {
  Bytes frame{0x01, number, complement(number), static_cast<std::uint8_t>(data.size()),
              complement(static_cast<std::uint8_t>(data.size()))};
  append(frame, data);
  frame.push_back(checksum(data));
  return frame;
}

// Records [from, from + count) encoded back to back in the given card length.
Bytes records_bytes(const std::vector<PunchRecord>& punches, std::size_t from, std::size_t count, int card_length) {
  Bytes out;
  for (std::size_t i = from; i < from + count; ++i) append(out, encode_old_type_record(punches[i], card_length));
  return out;
}

Bytes end_data(std::uint16_t check) {
  // The 16-bit check value high byte first, followed by the fixed pattern the end frame always
  // carries.
  return {static_cast<std::uint8_t>(check >> 8), static_cast<std::uint8_t>(check), 0x55, 0xAA, 0x55, 0xAA, 0x55,
          0xAA, 0x55, 0xAA, 0x55, 0xAA};
}

// Terminal 2, old type. Each test stores its own punches through `stored`.
class OldTypeRecords : public ::testing::Test {
 protected:
  void stored(std::size_t count, int card_length = 6) {
    // Punches are generated for machine 2, and the card length is set before storing.
    punches = generate_punches(count, 2);
    line.terminal().update([&](TerminalState& s) { s.records.old_card_length = card_length; });
    store_punches(line.terminal(), punches);
  }
  // Wake-up with `command` and the host's 0x15; the terminal's answer to the 0x15.
  Bytes start(std::uint8_t command) {
    // Terminal 2 answers the wake-up with the acknowledge byte; the host's 0x15 then brings the
    // first frame of the command.
    EXPECT_EQ(line.feed(wake(2, command)), kAckByte);
    return line.feed(kNak);
  }
  TerminalState state() { return line.terminal().snapshot(); }

  TestLine line{{{Generation::OldType, 2}}};
  std::vector<PunchRecord> punches;
};

TEST_F(OldTypeRecords, DownloadSendsWholeRecordsInFramesOfAtMost240Bytes) {
  struct Case {
    int card_length;
    std::size_t per_frame;
  };
  // 6-byte records fit 40 to a 240-byte frame. The 10-length form encodes 8 bytes (see
  // record_forms_test), so 30 fit.
  for (const auto c : {Case{6, 40}, Case{10, 30}}) {
    SCOPED_TRACE(c.card_length);
    line.terminal().update([](TerminalState& s) { s.records.clear(); });
    // 2 × per_frame + 1 records give data frames of per_frame, per_frame and 1 record.
    stored(2 * c.per_frame + 1, c.card_length);
    // The count frame is number 0 and carries the count high byte first: 81 records give {0, 81}.
    EXPECT_EQ(start(1), old_frame(0, {0, static_cast<std::uint8_t>(2 * c.per_frame + 1)}));
    unsigned check = 0;
    for (std::size_t frame = 0; frame < 3; ++frame) {
      const auto count = frame < 2 ? c.per_frame : 1;
      const auto expected =
          old_frame(static_cast<std::uint8_t>(frame + 1), records_bytes(punches, frame * c.per_frame, count, c.card_length));
      EXPECT_EQ(line.feed(kAckByte), expected) << "frame " << frame;
      check += expected.back();
    }
    // The end frame comes after data frames 1 to 3 as number 4, and its check value is the sum of
    // their last bytes.
    EXPECT_EQ(line.feed(kAckByte), old_frame(4, end_data(static_cast<std::uint16_t>(check))));
    EXPECT_EQ(line.feed(kAckByte), kNoReply);
    EXPECT_TRUE(state().records.records.empty()) << "the host's final 0x06 clears the records";
  }
}

TEST_F(OldTypeRecords, FinalNakKeepsTheRecordsAndNakMidwayResendsTheLastFrame) {
  stored(3);
  const auto count = start(1);
  // A 0x15 in place of the acknowledge byte gets the last frame again, for both the count frame
  // and the data frames.
  EXPECT_EQ(line.feed(kNak), count);
  const auto data = line.feed(kAckByte);
  EXPECT_EQ(line.feed(kNak), data);
  line.feed(kAckByte);  // the end frame
  // A final 0x15 after the end frame gets no reply and leaves all 3 records stored.
  EXPECT_EQ(line.feed(kNak), kNoReply);
  EXPECT_EQ(state().records.records.size(), 3u);
}

TEST_F(OldTypeRecords, NoRecordsEndAfterTheCountFrame) {
  // Zero records: the count frame {0, 0} is the whole download.
  EXPECT_EQ(start(1), old_frame(0, {0, 0}));
  EXPECT_EQ(line.feed(kAckByte), kNoReply);
  EXPECT_EQ(line.feed(kAckByte), kNoReply) << "stray bytes after the dialogue are skipped";
}

TEST_F(OldTypeRecords, CountsFrom65536OnTakeAThirdByte) {
  stored(65536 + 300);
  // 65836 is 0x1012C: the low 16 bits 0x012C go high byte first, then a third byte 0x01.
  EXPECT_EQ(start(1), old_frame(0, {0x01, 0x2C, 0x01}));
}

TEST_F(OldTypeRecords, PunchesAfterTheCountStayWhenTheHostClears) {
  stored(2);
  start(1);
  // This punch comes after the count frame was sent, so the download does not include it.
  punch_now(line.terminal(), 777);
  line.feed(kAckByte);
  line.feed(kAckByte);
  line.feed(kAckByte);
  // The host's final acknowledge clears only the two records it counted.
  ASSERT_EQ(state().records.records.size(), 1u);
  EXPECT_EQ(state().records.records[0].punch.card, 777u);
}

TEST_F(OldTypeRecords, Faults) {
  stored(100);
  line.terminal().faults().repeated_record_frames.arm(1);
  start(1);
  // 100 six-byte records give data frames of 40, 40 and 20.
  const auto first = line.feed(kAckByte);
  EXPECT_EQ(line.feed(kAckByte), first) << "the same frame, same number, again";
  EXPECT_EQ(line.feed(kAckByte)[1], 2) << "then the next";

  line.terminal().faults().silence_after_records.arm(40);
  start(1);
  line.feed(kAckByte);
  // Armed with 40: the terminal goes silent once the first full frame of 40 records has gone out.
  EXPECT_EQ(line.feed(kAckByte), kNoReply) << "silent once 40 records went out";

  line.terminal().faults().hang_up_after_records.arm(0);
  start(1);
  const auto hang_up = line.session.answer(kAckByte);
  EXPECT_TRUE(hang_up.empty());
  EXPECT_TRUE(hang_up.hang_up);

  line.terminal().faults().wrong_check_values.arm(1);
  start(1);
  unsigned check = 0;
  for (int frame = 0; frame < 3; ++frame) check += line.feed(kAckByte).back();
  // Three data frames, then the end frame whose check value is one too high. No download here
  // ended with a clearing acknowledge, so all 100 records remain.
  EXPECT_EQ(line.feed(kAckByte), old_frame(4, end_data(static_cast<std::uint16_t>(check + 1))));
  EXPECT_EQ(state().records.records.size(), 100u);
}

TEST_F(OldTypeRecords, NewestRecordOnceThenAllFF) {
  stored(3, 10);
  // Command 23 gets no reply to the 0x15; the frame comes after the next acknowledge byte.
  EXPECT_EQ(start(23), kNoReply);
  EXPECT_EQ(line.feed(kAckByte), old_frame(0, encode_old_type_record(punches[2], 10)));
  start(23);
  // Once the newest record has been reported, the answer is 8 bytes of 0xFF, the size of a
  // 10-length record.
  EXPECT_EQ(line.feed(kAckByte), old_frame(0, Bytes(8, 0xFF)));
  EXPECT_EQ(state().records.records.size(), 3u);
}

TEST_F(OldTypeRecords, ClearCommandForgetsEveryRecord) {
  stored(3);
  // Command 13 sends no frame and empties the store; the command is logged as run.
  EXPECT_EQ(start(13), kNoReply);
  EXPECT_TRUE(state().records.records.empty());
  EXPECT_EQ(state().old_commands_run, (std::vector<std::uint8_t>{13}));
}

}  // namespace
}  // namespace velsim
