// The record dialogues of a new-type terminal, fed host bytes directly.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/new_type_records.h"
#include "sim/card/punches.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Card-width code placed in every record-frame body unless a test passes its own; the terminal
// copies it from its card-width setting (see the test that sets it to 8).
constexpr std::uint8_t kWidth = kDefaultCardWidthCode;

// Big-endian, most significant byte first: 3 gives {0, 0, 0, 3}. Used for the count in count
// frames and for card numbers in pushed frames.
Bytes be32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

Bytes count_frame(std::uint8_t sequence, std::uint32_t count, std::uint8_t width = kWidth) {
  // The expected count frame: kind Count, the width code, then the four-byte count.
  return encode_new_frame(sequence, record_frame_body(RecordFrameKind::Count, width, be32(count)));
}

Bytes record_frame(std::uint8_t sequence, const PunchRecord& punch, std::uint8_t width = kWidth) {
  auto data = encode_new_type_record(punch);
  // The expected record frame is the encoded record plus one trailing zero byte; the tests compare
  // whole frames, so this byte must match the terminal's.
  data.push_back(0x00);
  return encode_new_frame(sequence, record_frame_body(RecordFrameKind::Record, width, data));
}

Bytes end_frame(std::uint8_t sequence, std::uint16_t check, std::uint8_t width = kWidth) {
  // The check value goes high byte first, e.g. 550 gives {0x02, 0x26}.
  return encode_new_frame(sequence, record_frame_body(RecordFrameKind::End, width,
                                                      Bytes{static_cast<std::uint8_t>(check >> 8),
                                                            static_cast<std::uint8_t>(check)}));
}

Bytes ack(std::uint8_t host_sequence, std::uint8_t acknowledged) {
  // The host's own sequence numbers the frame; the body names the terminal sequence being
  // acknowledged.
  return encode_new_frame(host_sequence, acknowledge_body(acknowledged));
}

// The sum of the record frames' checksum bytes.
std::uint16_t check_of(const std::vector<Bytes>& record_frames) {
  // The sum is taken in unsigned and then cut to 16 bits, so it wraps modulo 65536. Example: last
  // bytes 200, 250 and 100 give 550.
  unsigned sum = 0;
  for (const auto& f : record_frames) sum += f.back();
  return static_cast<std::uint16_t>(sum);
}

// Each test starts with three generated punches for machine 1 stored on new-type terminal 1, which
// has already answered a wake-up. `host` numbers the host's frames.
class NewTypeRecords : public ::testing::Test {
 protected:
  NewTypeRecords() {
    store_punches(line.terminal(), punches);
    EXPECT_EQ(line.feed(wake(1)), kNewTypeAnswer);
  }
  // Reads the terminal state through snapshot, so each call sees the state after everything fed so
  // far.
  TerminalState state() { return line.terminal().snapshot(); }
  Faults& faults() { return line.terminal().faults(); }
  // The host's side of a download: start, then acknowledge every frame.
  // Returns the terminal's answers to each host frame, in order.
  std::vector<LineOutput> download(std::uint8_t selector) {
    // Command 131 with the selector starts the download. The answer normally holds a status reply
    // and then the count frame.
    std::vector<LineOutput> answers{line.session.answer(command_frame(host++, 131, selector, 0))};
    // The loop stops on an empty answer (a silent terminal) or a hang-up, and that answer stays as
    // the last element for tests to inspect.
    while (!answers.back().empty() && !answers.back().hang_up) {
      // The last piece is the terminal's newest frame; its sequence byte is the one the host
      // acknowledges.
      const auto& last = answers.back().pieces.back();
      const auto frame = scan_new_frame(last);
      // After the End frame the host still acknowledges it, but the terminal's reply to that
      // acknowledgement is not kept. With 3 punches that gives 5 answers: status+count, three
      // records, end.
      if (frame.frame.body.at(0) == static_cast<std::uint8_t>(RecordFrameKind::End)) {
        line.feed(ack(host++, frame.frame.sequence));
        break;
      }
      answers.push_back(line.session.answer(ack(host++, frame.frame.sequence)));
    }
    return answers;
  }

  // One new-type terminal, machine 1, on the default serial addressing.
  TestLine line{{{Generation::NewType, 1}}};
  std::vector<PunchRecord> punches = generate_punches(3, 1);
  std::uint8_t host = 1;
};

TEST_F(NewTypeRecords, DownloadSendsCountRecordsAndEndEachAfterTheHostsAcknowledgement) {
  const auto answers = download(kSelectNewRecords);
  ASSERT_EQ(answers.size(), 5u);
  // Status reply, then, a gap later, the count frame.
  EXPECT_EQ(answers[0].pieces, (std::vector<Bytes>{status_frame(1, kStatusDone), count_frame(2, 3)}));
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < 3; ++i) {
    records.push_back(record_frame(static_cast<std::uint8_t>(3 + i), punches[i]));
    EXPECT_EQ(answers[1 + i].joined(), records.back()) << "record " << i;
  }
  // The end frame is sequence 6, after count 2 and records 3 to 5. Its check value is the sum of
  // the three record frames' last bytes.
  EXPECT_EQ(answers[4].joined(), end_frame(6, check_of(records)));
  for (const auto& r : state().records.records) EXPECT_TRUE(r.downloaded);
  // Every terminal frame from the count frame to the end frame was acknowledged once, in order.
  EXPECT_EQ(state().acknowledged, (std::vector<std::uint8_t>{2, 3, 4, 5, 6}));
}

TEST_F(NewTypeRecords, NewRecordsAreThoseNoCompletedDownloadTook) {
  download(kSelectNewRecords);
  // The 3 punches already downloaded stay stored, so 8 records exist and 5 of them are new.
  store_punches(line.terminal(), generate_punches(5, 1));  // two more than before
  const auto fresh = download(kSelectNewRecords);
  // The sequence byte is taken from the frame itself (index 1), so the assertion does not depend
  // on how many frames earlier downloads used.
  EXPECT_EQ(fresh[0].pieces.back(), count_frame(fresh[0].pieces.back()[1], 5));
  const auto all = download(kSelectAllRecords);
  EXPECT_EQ(all[0].pieces.back(), count_frame(all[0].pieces.back()[1], 8));
  const auto refused = line.feed(command_frame(host++, 131, 2, 0));
  // The refusal carries the terminal's current last sequence.
  EXPECT_EQ(refused, status_frame(state().last_sequence, kStatusRefused)) << "selector 2 means nothing";
}

TEST_F(NewTypeRecords, DownloadBrokenOffLeavesRecordsNew) {
  line.feed(command_frame(host++, 131, kSelectNewRecords, 0));
  // Acknowledging sequence 2, the count frame, makes the terminal send record 1 as sequence 3.
  line.feed(ack(host++, 2));  // count frame: record 1 comes
  EXPECT_EQ(line.feed(wake(1)), kNewTypeAnswer);
  EXPECT_EQ(line.feed(ack(host++, 3)), kNoReply) << "the wake-up ended the download";
  // The download never reached its end frame, so no record counts as downloaded.
  for (const auto& r : state().records.records) EXPECT_FALSE(r.downloaded);
}

TEST_F(NewTypeRecords, NoRecordsGiveCountZeroThenTheEndFrame) {
  // Two separate updates: one empties the records and one sets the card width, so both the count
  // frame and the end frame use width code 8.
  line.terminal().update([](TerminalState& s) { s.records.clear(); });
  line.terminal().update([](TerminalState& s) { s.settings[kCardWidthSetting] = {8}; });
  const auto answers = download(kSelectAllRecords);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].pieces.back(), count_frame(2, 0, 8));
  // With no records the check value is 0 and the end frame follows straight after the count frame,
  // as sequence 3.
  EXPECT_EQ(answers[1].joined(), end_frame(3, 0, 8)) << "the end frame carries the card-width setting";
}

TEST_F(NewTypeRecords, AcknowledgementOfAnOlderFrameIsIgnored) {
  line.feed(command_frame(host++, 131, kSelectAllRecords, 0));
  // Sequence 1 was the status reply. Only an acknowledgement of the terminal's newest frame (2)
  // moves the download on.
  EXPECT_EQ(line.feed(ack(host++, 1)), kNoReply) << "the status reply, not the count frame";
  EXPECT_EQ(line.feed(ack(host++, 2)), record_frame(3, punches[0]));
}

TEST_F(NewTypeRecords, RetransmissionRequestResendsTheLastRecordFrame) {
  line.feed(command_frame(host++, 131, kSelectAllRecords, 0));
  const auto first = line.feed(ack(host++, 2));
  // The resend is byte-identical, sequence included.
  EXPECT_EQ(line.feed(encode_new_frame(host++, retransmit_request_body())), first);
  // Record 2 comes as sequence 4, so the resend used up no sequence number.
  EXPECT_EQ(line.feed(ack(host++, 3)), record_frame(4, punches[1]));
}

TEST_F(NewTypeRecords, RepeatedRecordFrameComesAgainBeforeTheNext) {
  // Armed with 1, so one record frame goes out twice; the answer count stays at 5 because the
  // repeat travels in the same answer as record 2.
  faults().repeated_record_frames.arm(1);
  const auto answers = download(kSelectAllRecords);
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[2].pieces, (std::vector<Bytes>{record_frame(3, punches[0]), record_frame(4, punches[1])}))
      << "record 1 again, same sequence byte, then record 2 a gap later";
  EXPECT_EQ(answers[4].joined(), end_frame(6, check_of({record_frame(3, punches[0]), record_frame(4, punches[1]),
                                                        record_frame(5, punches[2])})))
      << "the check value counts the repeated frame once";
}

TEST_F(NewTypeRecords, WrongCheckValueExceedsTheSumOfChecksums) {
  // Armed with 1: the end frame's check value is one more than the true sum.
  faults().wrong_check_values.arm(1);
  const auto answers = download(kSelectAllRecords);
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < 3; ++i) records.push_back(answers[1 + i].joined());
  EXPECT_EQ(answers.back().joined(), end_frame(6, static_cast<std::uint16_t>(check_of(records) + 1)));
}

TEST_F(NewTypeRecords, SilenceAndHangUpAfterKRecords) {
  // Armed with 2: after two record frames the terminal stops answering, so the answers are the
  // count, two records and one empty answer.
  faults().silence_after_records.arm(2);
  auto answers = download(kSelectAllRecords);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers.back().empty());
  EXPECT_FALSE(answers.back().hang_up);
  EXPECT_EQ(line.feed(encode_new_frame(host++, retransmit_request_body())), kNoReply)
      << "a silent terminal resends nothing either";
  // A new wake-up is still answered, so the silence lasted only for that download.
  EXPECT_EQ(line.feed(wake(1)), kNewTypeAnswer);

  // Armed with 0: the hang-up comes in place of record 1, giving exactly 2 answers.
  faults().hang_up_after_records.arm(0);
  answers = download(kSelectAllRecords);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers.back().empty());
  EXPECT_TRUE(answers.back().hang_up) << "right after the count frame";
  // Neither download finished, so every record is still new.
  for (const auto& r : state().records.records) EXPECT_FALSE(r.downloaded);
}

TEST_F(NewTypeRecords, DeleteForgetsEveryRecord) {
  // Command 133 is answered done with sequence 1 and empties the store.
  EXPECT_EQ(line.feed(command_frame(host++, 133, 0, 0)), status_frame(1, kStatusDone));
  EXPECT_TRUE(state().records.records.empty());
}

TEST_F(NewTypeRecords, RealtimeCommandReportsTheNewestRecordOnce) {
  // Command 132 asks for the newest record; its frame follows the status reply as sequence 2.
  auto answer = line.session.answer(command_frame(host++, 132, 0, 0));
  const auto newest = encode_new_type_record(punches.back());
  Bytes data = newest;
  // The realtime body pads the encoded record with zeros to 15 data bytes, which makes the whole
  // frame 25 bytes.
  data.resize(15, 0x00);
  const auto realtime = encode_new_frame(2, record_frame_body(RecordFrameKind::Realtime, kWidth, data));
  ASSERT_EQ(realtime.size(), 25u);
  EXPECT_EQ(answer.pieces, (std::vector<Bytes>{status_frame(1, kStatusDone), realtime}));
  // The newest record was already reported, so only a status reply comes back.
  EXPECT_EQ(line.feed(command_frame(host++, 132, 0, 0)), status_frame(3, kStatusDone)) << "nothing new";
}

TEST(NewTypeRealtimeOnLan, NewPunchesArePushedOneFrameEachUntilTheNextWakeUp) {
  // LAN addressing, where the terminal may send frames the host did not ask for.
  TestLine line{{{Generation::NewType, 1}}, Addressing::Lan};
  line.feed(wake(250));
  EXPECT_FALSE(line.session.expects_unprompted());
  line.feed(command_frame(1, 132, 0, 0));
  // Only after command 132 does the session expect unprompted frames, and none are waiting until a
  // punch happens.
  ASSERT_TRUE(line.session.expects_unprompted());
  EXPECT_TRUE(line.session.unprompted().empty());
  punch_now(line.terminal(), 501);
  punch_now(line.terminal(), 502);
  // Each punch gives exactly one 25-byte frame, in punch order; bytes 9 to 12 hold the card number
  // big-endian.
  for (std::uint32_t card : {501u, 502u}) {
    const auto pushed = line.session.unprompted().joined();
    ASSERT_EQ(pushed.size(), 25u);
    EXPECT_EQ(pushed[5], 0x34);
    EXPECT_EQ(Bytes(pushed.begin() + 9, pushed.begin() + 13), be32(card));
  }
  EXPECT_TRUE(line.session.unprompted().empty());
  line.feed(wake(250));
  // The next wake-up turns the pushing off again.
  EXPECT_FALSE(line.session.expects_unprompted());
}

TEST(NewTypeRealtimeOnSerial, NothingIsPushed) {
  // Default serial addressing: the same command 132 and punch produce no pushed frame.
  TestLine line{{{Generation::NewType, 1}}};
  line.feed(wake(1));
  line.feed(command_frame(1, 132, 0, 0));
  punch_now(line.terminal(), 501);
  EXPECT_FALSE(line.session.expects_unprompted());
  EXPECT_TRUE(line.session.unprompted().empty());
}

}  // namespace
}  // namespace velsim
