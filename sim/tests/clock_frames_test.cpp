// The clock's frames in both directions: text frames, block frames, the
// record stream's code bytes, header and acknowledgements.
#include <gtest/gtest.h>

#include "clock_helpers.h"
#include "sim/clock/block_frames.h"
#include "sim/clock/code_bytes.h"
#include "sim/clock/stream_frames.h"
#include "sim/clock/text_frames.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

TEST(ClockCodeBytes, EveryNibbleSurvivesNoOrOneFlippedBitAndTwoAreRejected) {
  // For each of the 16 nibbles, the test checks the clean word, all 8 single flips and all 28
  // pairs of flips.
  for (std::uint8_t nibble = 0; nibble < 16; ++nibble) {
    const auto word = code_byte(nibble);
    // Code words have even parity; the decoder reads odd parity as a single error to correct.
    ASSERT_EQ(std::popcount(static_cast<unsigned>(word)) % 2, 0) << int{nibble};
    const auto clean = decode_code_byte(word);
    ASSERT_TRUE(clean && !clean->corrected && clean->nibble == nibble) << int{nibble};
    for (int bit = 0; bit < 8; ++bit) {
      // A single flip makes the parity odd, and the syndrome picks the bit to undo.
      const auto one = decode_code_byte(static_cast<std::uint8_t>(word ^ (1u << bit)));
      ASSERT_TRUE(one && one->corrected) << int{nibble} << " bit " << bit;
      EXPECT_EQ(one->nibble, nibble) << int{nibble} << " bit " << bit;
      for (int other = bit + 1; other < 8; ++other) {
        // Two flips leave the parity even but the syndrome nonzero, so the decoder rejects the
        // byte instead of miscorrecting it.
        EXPECT_FALSE(decode_code_byte(static_cast<std::uint8_t>(word ^ (1u << bit) ^ (1u << other))))
            << int{nibble} << " bits " << bit << "," << other;
      }
    }
  }
}

TEST(ClockCodeBytes, KnownWordsAndHighNibbleFirst) {
  // 0x0: all zero; 0xF: three data bits in each check, seven bits set in all.
  EXPECT_EQ(code_byte(0x0), 0x00);
  EXPECT_EQ(code_byte(0xF), 0xFF);
  // 0x1: bit 0 sits in all three checks, so bits 4, 5, 6 are set, bit 7 even.
  EXPECT_EQ(code_byte(0x1), 0x71);
  // 0x1F is split into its high nibble 1 (giving 0x71) followed by its low nibble F (giving 0xFF).
  EXPECT_EQ(code_pairs(Bytes{0x1F}), (Bytes{0x71, 0xFF}));
}

TEST(ClockTextFrames, ScansCommandsWithAndWithoutCheckByte) {
  struct Case {
    const char* what;
    Bytes input;
    bool complete;
    std::string text;
    bool checked;
    std::size_t size;
    bool check_may_follow;
  };
  const auto checked = command("CALL01");
  // "CALL01" is 6 bytes, plus '!' and the check byte, which makes 8.
  ASSERT_EQ(checked.size(), 8u);
  // An unchecked frame that ends the input may still get its check byte, so `check_may_follow` is
  // true. When another frame follows, the next byte is not taken as a check, so the frame is 3
  // bytes.
  const std::vector<Case> cases{
      {"with check byte", checked, true, "CALL01", true, 8, false},
      {"without, input ends", command("CK", false), true, "CK", false, 3, true},
      {"without, next frame follows", concat(command("CK", false), command("CB")), true, "CK", false, 3, false},
      {"no end character yet", bytes_of("CAL"), false, "", false, 0, false},
      {"empty text", command("", false), true, "", false, 1, true},
  };
  for (const auto& c : cases) {
    const auto scan = scan_text_frame(c.input);
    EXPECT_EQ(scan.complete, c.complete) << c.what;
    // An incomplete scan has no frame to compare.
    if (!c.complete) continue;
    EXPECT_EQ(scan.frame.text, c.text) << c.what;
    EXPECT_EQ(scan.frame.checked, c.checked) << c.what;
    EXPECT_EQ(scan.size, c.size) << c.what;
    EXPECT_EQ(scan.check_may_follow, c.check_may_follow) << c.what;
  }
  // Even without a check byte, the scan reports the XOR such a byte would have, which is the last
  // byte of the checked command.
  EXPECT_EQ(scan_text_frame(command("CK", false)).check, command("CK").back());
}

TEST(ClockTextFrames, RepliesCarryTheCheckByteOnlyWhenAsked) {
  EXPECT_EQ(text_frame("#OK", false), bytes_of("#OK!"));
  const auto checked = text_frame("#OK", true);
  ASSERT_EQ(checked.size(), 5u);
  // The check byte covers the text and the '!' end character.
  EXPECT_EQ(checked.back(), '#' ^ 'O' ^ 'K' ^ '!');
}

TEST(ClockBlockFrames, CountRecordsAndEightBitSum) {
  // An empty block is just a zero count and a zero sum.
  EXPECT_EQ(block_frame({}), (Bytes{0x00, 0x00}));
  RecordBytes a{};
  a.fill(0x90);
  RecordBytes b{};
  b[0] = 0x01;
  const auto frame = block_frame({a, b});
  ASSERT_EQ(frame.size(), 2 * 16 + 2u);
  EXPECT_EQ(frame[0], 2);
  // The sum covers the count byte and every record byte modulo 256: 2 + 16×0x90 + 1 = 2307 =
  // 0x903, so the last byte is 0x03.
  EXPECT_EQ(frame.back(), static_cast<std::uint8_t>(2 + 16 * 0x90 + 1));
}

TEST(ClockStreamFrames, HeaderNamesIdAndCountAndChecksToZero) {
  const auto one = stream_header(0x12, 401);
  // A one-byte ID 0x12 and the count 401 = 0x0191, high byte first. The last byte is the XOR that
  // brings the bytes after the marker to zero.
  EXPECT_EQ(one, (Bytes{0xAA, 0x12, 0x01, 0x91, 0x00, 0x00, 0x12 ^ 0x01 ^ 0x91}));
  const auto two = stream_header(0x1234, 3);
  ASSERT_EQ(two.size(), 8u);
  // A two-byte ID adds one byte, so the header is 8 bytes.
  EXPECT_EQ(Bytes(two.begin(), two.begin() + 5), (Bytes{0xAA, 0x12, 0x34, 0x00, 0x03}));
  std::uint8_t x = 0;
  for (std::size_t i = 1; i < two.size(); ++i) x ^= two[i];
  EXPECT_EQ(x, 0);
}

TEST(ClockStreamFrames, AcknowledgementsForOneAndTwoByteIds) {
  // For one-byte IDs the NAK bytes are the complements of the ACK bytes (0x05→0xFA, 0x53→0xAC).
  // For two-byte IDs each ID byte is paired with its complement: ACK puts the byte first, NAK puts
  // the complement first.
  EXPECT_EQ(stream_ack(0x05), (Bytes{0x05, 0x05, 0x53, 0x53}));
  EXPECT_EQ(stream_nak(0x05), (Bytes{0xFA, 0xFA, 0xAC, 0xAC}));
  EXPECT_EQ(stream_ack(0x0102), (Bytes{0x01, 0xFE, 0x02, 0xFD, 0x53, 0x53}));
  EXPECT_EQ(stream_nak(0x0102), (Bytes{0xFE, 0x01, 0xFD, 0x02, 0xAC, 0xAC}));
}

TEST(ClockStreamFrames, BlockEndsWithSixteenBitSumHighByteFirst) {
  const std::vector<Bytes> records{Bytes(16, 0xFF), Bytes(16, 0x10)};
  const auto block = read_stream_block(stream_block(records), 16);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->records, records);
  // 16×0xFF + 16×0x10 = 4080 + 256 = 4336, which fits the 16-bit sum.
  EXPECT_EQ(block->sum, 16 * 0xFF + 16 * 0x10);
  EXPECT_TRUE(block->sum_matches);
}

}  // namespace
}  // namespace velsim::clocks
