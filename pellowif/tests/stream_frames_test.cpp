/*
 * Unit checks for the nibble code and the stream frames: every nibble's code byte must decode back
 * after any one flipped bit and be refused after any two, bytes go out high nibble first, and the
 * header, acknowledgement and block-sum helpers are checked against hand-built byte strings.
 */
#include <gtest/gtest.h>

#include "pellowif/code_pair.h"
#include "pellowif/stream_frames.h"

namespace cp = pellowif::code_pair;
namespace sf = pellowif::stream_frames;

TEST(CodePair, EveryNibbleSurvivesOneFlippedBitAndTwoAreRejected) {
  // Covers all 16 nibbles, each of the 8 single-bit flips, and all 28 pairs of distinct bits.
  for (std::uint8_t nibble = 0; nibble < 16; ++nibble) {
    const std::uint8_t code = cp::encodeNibble(nibble);
    EXPECT_EQ(cp::decodeNibble(code), nibble);
    for (int a = 0; a < 8; ++a) {
      EXPECT_EQ(cp::decodeNibble(static_cast<std::uint8_t>(code ^ (1 << a))), nibble) << int(nibble) << " bit " << a;
      for (int b = a + 1; b < 8; ++b) {
        EXPECT_FALSE(cp::decodeNibble(static_cast<std::uint8_t>(code ^ (1 << a) ^ (1 << b))));
      }
    }
  }
}

TEST(CodePair, BytesTravelHighNibbleFirst) {
  const std::vector<std::uint8_t> data{0x12, 0xAB};
  const auto codes = cp::encode(data);
  ASSERT_EQ(codes.size(), 4u);
  EXPECT_EQ(codes[0], cp::encodeNibble(0x1));
  EXPECT_EQ(cp::decode(codes), data);
}

namespace {

std::vector<std::uint8_t> header(std::vector<std::uint8_t> body) {
  std::uint8_t x = 0;
  // Starts at index 1, so the marker byte stays out of the check byte appended at the end.
  for (std::size_t i = 1; i < body.size(); ++i) x ^= body[i];
  body.push_back(x);
  return body;
}

}  // namespace

TEST(StreamHeader, CountMarkerCheckAndRefusal) {
  const auto good = header({0xAA, 0x05, 0x01, 0x91, 0, 0});
  EXPECT_EQ(sf::parseHeader(good, 1).status, sf::HeaderStatus::Good);
  // The expected count 401 is 0x0191, the two bytes after the one-byte clock ID read high byte
  // first; with a two-byte ID the count moves one byte on, hence 0x0010 = 16 below.
  EXPECT_EQ(sf::parseHeader(good, 1).count, 401);

  const auto twoByteId = header({0xAA, 0x01, 0x00, 0x00, 0x10, 0, 0});
  EXPECT_EQ(sf::parseHeader(twoByteId, 2).count, 16);

  auto badCheck = good;
  badCheck.back() ^= 1;
  EXPECT_EQ(sf::parseHeader(badCheck, 1).status, sf::HeaderStatus::BadCheck);
  auto badMarker = good;
  badMarker[0] = 0xAB;
  EXPECT_EQ(sf::parseHeader(badMarker, 1).status, sf::HeaderStatus::BadMarker);
  const std::string nspt = "NSPT!";
  EXPECT_EQ(sf::parseHeader(std::vector<std::uint8_t>(nspt.begin(), nspt.end()), 1).status,
            sf::HeaderStatus::NotSupported);
  EXPECT_EQ(sf::parseHeader(std::vector<std::uint8_t>{0xAA, 0x05}, 1).status, sf::HeaderStatus::Short);
}

TEST(StreamAcknowledgement, BuiltFromTheClockId) {
  // Expected: a one-byte ID twice, then the ack byte twice; a nak uses the complemented ID and the
  // nak byte; a two-byte ID puts each byte beside its complement, in the opposite order for the
  // nak.
  EXPECT_EQ(sf::ack(0x05, 1), (sf::Bytes{0x05, 0x05, 0x53, 0x53}));
  EXPECT_EQ(sf::nak(0x05, 1), (sf::Bytes{0xFA, 0xFA, 0xAC, 0xAC}));
  EXPECT_EQ(sf::ack(0x0102, 2), (sf::Bytes{0x01, 0xFE, 0x02, 0xFD, 0x53, 0x53}));
  EXPECT_EQ(sf::nak(0x0102, 2), (sf::Bytes{0xFE, 0x01, 0xFD, 0x02, 0xAC, 0xAC}));
}

TEST(StreamBlockSum, FourCodeBytesHighByteFirst) {
  const auto codes = cp::encode(std::vector<std::uint8_t>{0x12, 0x34});
  EXPECT_EQ(sf::decodeBlockSum(codes), 0x1234);
  EXPECT_FALSE(sf::decodeBlockSum(std::span(codes).first(3)));
  // 300 × 0xFF is 76500, which the expectation wraps to 16 bits.
  EXPECT_EQ(sf::sum16(std::vector<std::uint8_t>(300, 0xFF)), static_cast<std::uint16_t>(300 * 0xFF));
}
