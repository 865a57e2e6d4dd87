/*
 * Tests for building and checking link frames. buildFrame and buildControlFrame take their
 * sequence byte from the shared lib().sequence counter, which they advance before use, so a test
 * sets the counter whenever the exact number matters. A new-type frame is 0x03, the sequence and
 * its complement, the body length and its complement, the body, and a one-byte sum of the body.
 * Old-type frames start with 0x01 and have no sequence. validFrame checks the start byte, both
 * complements and the sum, but does not check the length against the bytes received.
 */
#include "termlink/frames.h"

#include <gtest/gtest.h>

#include "termlink/library_state.h"

using namespace termlink;

TEST(Frames, FirstFrameCarriesSequenceOneAndTheByteWraps) {
  Bytes first = buildFrame(134, 3, 1);
  // With fresh library state the first frame gets sequence 1, so its complement is 254.
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(first[2], 254);

  lib().sequence = 254;
  EXPECT_EQ(buildFrame(134, 3, 1)[1], 255);
  Bytes wrapped = buildFrame(134, 3, 1);
  EXPECT_EQ(wrapped[1], 0);
  EXPECT_EQ(wrapped[2], 255);
  // Two frames built after the counter was set to 254 used 255 and 0, so this control frame gets
  // 1.
  EXPECT_EQ(buildControlFrame(0x06, 0)[1], 1);  // control frames consume numbers too
}

TEST(Frames, CommandFrameLayout) {
  // The counter is advanced before use, so this frame carries 7 and its complement 248.
  lib().sequence = 6;
  const std::uint8_t payload[] = {7, 4, 18, 8, 5, 0, 3};
  // Length 11 is the four fixed body bytes (0x86, 0, 3, 1) plus the seven payload bytes. The last
  // byte is the sum of the body cut to one byte, with the zero adding nothing.
  EXPECT_EQ(buildFrame(0x86, 3, 1, payload),
            (Bytes {0x03, 7, 248, 11, 244, 0x86, 0, 3, 1, 7, 4, 18, 8, 5, 0, 3,
                    static_cast<std::uint8_t>(0x86 + 3 + 1 + 7 + 4 + 18 + 8 + 5 + 3)}));
  Bytes bare = buildFrame(0x85, 0, 0);
  // A bare frame is 5 header bytes, a 4-byte body and the sum, which makes 10.
  EXPECT_EQ(bare.size(), 10u);
  EXPECT_EQ(bare[3], 0x04);
  EXPECT_EQ(bare[4], 0xFB);
  EXPECT_TRUE(validFrame(bare));
  Bytes control = buildControlFrame(0x15, 4);
  // A control frame has a 3-byte body. Its sequence is 9 because the two builds before it used 7
  // and 8. Its sum is 0x15 + 4 = 0x19.
  EXPECT_EQ(control, (Bytes {0x03, 9, 246, 3, 252, 0x15, 0, 4, 0x19}));
}

TEST(Frames, Validation) {
  const Bytes good {0x03, 1, 254, 3, 252, 6, 0, 0, 6};
  EXPECT_TRUE(validFrame(good));
  struct Case { std::size_t at; std::uint8_t value; };
  // Each case breaks one rule: the start byte, the sequence complement, the length complement and
  // the checksum.
  for (Case c : {Case {0, 0x02}, Case {2, 253}, Case {4, 251}, Case {8, 7}}) {
    Bytes bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(validFrame(bad)) << "byte " << c.at;
  }
  // A header with no body or sum is too short to be valid.
  EXPECT_FALSE(validFrame(Bytes {0x03, 1, 254, 3, 252}));
  // The length byte is not compared with the bytes received.
  EXPECT_TRUE(validFrame(Bytes {0x03, 1, 254, 9, 246, 6, 0, 0, 6}));
}

TEST(Frames, WakeUpAndOldTypeFrames) {
  Bytes wake = wakeFrame(5, 1);
  ASSERT_EQ(wake.size(), 14u);
  EXPECT_EQ(Bytes(wake.begin() + 10, wake.end()), (Bytes {5, 250, 1, 254}));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(wake[i] >= 'A' && wake[i] <= 'Z');

  const std::uint8_t payload[] = {7, 200, 100};
  // The old data frame is 0x01, then length 3 and its complement 252, then the data, then the sum
  // 7+200+100 = 307, which is 51 after the byte wraps.
  EXPECT_EQ(oldDataFrame(payload), (Bytes {0x01, 3, 252, 7, 200, 100, 51}));
  // Length 2 with complement 253, and sum 0x12+0x34 = 0x46. Changing the sum or the start byte
  // makes the frame invalid.
  EXPECT_TRUE(validOldFrame(Bytes {0x01, 0, 255, 2, 253, 0x12, 0x34, 0x46}));
  EXPECT_FALSE(validOldFrame(Bytes {0x01, 0, 255, 2, 253, 0x12, 0x34, 0x47}));
  EXPECT_FALSE(validOldFrame(Bytes {0x03, 0, 255, 2, 253, 0x12, 0x34, 0x46}));
}
