// The extra blocks, checked in every chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zxconv/blocks.h"

namespace {

using namespace velmora::zxconv;
using Bytes = std::vector<std::uint8_t>;

// A block whose bytes all differ within a chunk and between chunks.
Bytes pattern(std::size_t size, std::size_t chunk) {
  Bytes b(size);
  // Byte i is (i mod chunk) x 3 + (i / chunk) x 61 + 1, cut to 8 bits. With chunk 256, byte 257 is
  // 3 + 61 + 1 = 65.
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i % chunk * 3 + i / chunk * 61 + 1);
  return b;
}

// Negation mod 256: 0 stays 0 and 0x80 stays 0x80.
std::uint8_t neg(std::uint8_t b) { return static_cast<std::uint8_t>(256 - b); }

TEST(Blocks, ReduceKeepsM2M1sFirstRowAndColumnInEveryChunk) {
  const Bytes s = pattern(1024, 256);
  Bytes r(604, 0xEE);
  reduceSpectrum(s, r);
  for (std::size_t k = 0; k < 4; ++k) {
    // Spectrum chunks are 256 bytes: M1 at 0-127 and M2 at 128-255, in rows of 16. Reduced chunks
    // are 151 bytes: M2, then M1's row 0 at 128-143, then M1's column 0 for rows 1-7 at 144-150.
    const std::size_t S = k * 256, R = k * 151;
    for (std::size_t i = 0; i < 128; ++i) ASSERT_EQ(r[R + i], s[S + 128 + i]) << k << ":" << i;
    for (std::size_t c = 0; c < 16; ++c) EXPECT_EQ(r[R + 128 + c], s[S + c]) << k;
    for (std::size_t row = 1; row <= 7; ++row) EXPECT_EQ(r[R + 143 + row], s[S + 16 * row]) << k;
  }
}

TEST(Blocks, ExpandRebuildsM1AsTheNegatedMirrorOfM2InEveryChunk) {
  Bytes r = pattern(604, 151);
  r[151 + 16 * 1 + 1] = 0x80;  // chunk 1, M2[1][1]: its negation is itself
  r[302 + 16 * 7 + 15] = 0;    // chunk 2, M2[7][15]
  Bytes s(1024, 0xEE);
  expandReduced(r, s);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t S = k * 256, R = k * 151;
    for (std::size_t i = 0; i < 128; ++i) ASSERT_EQ(s[S + 128 + i], r[R + i]);
    for (std::size_t c = 0; c < 16; ++c) EXPECT_EQ(s[S + c], r[R + 128 + c]);
    for (std::size_t row = 1; row <= 7; ++row) {
      EXPECT_EQ(s[S + 16 * row], r[R + 143 + row]);
      // M1[row][c] is the negation of M2[8 - row][16 - c]. Row 7, column 15 reads M2[1][1], which
      // is byte 17 of the chunk.
      for (std::size_t c = 1; c <= 15; ++c) ASSERT_EQ(s[S + 16 * row + c], neg(r[R + 16 * (8 - row) + 16 - c]));
    }
  }
  // Chunk 1's M2[1][1] was set to 0x80 and chunk 2's M2[7][15] to 0, so the negation gives back
  // the same byte in both.
  EXPECT_EQ(s[256 + 16 * 7 + 15], 0x80);
  EXPECT_EQ(s[512 + 16 + 1], 0);
  // M1[7][15] of chunk 0 from M2[1][1] = 3 * 17 + 1 = 52.
  EXPECT_EQ(s[16 * 7 + 15], 256 - 52);
}

TEST(Blocks, Krn7AveragesM2WithTheNegatedMirrorAsUnsignedBytes) {
  Bytes s(1024, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t S = k * 256;
    s[S + 128 + 5] = static_cast<std::uint8_t>(0x41 + k);  // M2 row 0 passes through
    s[S + 16 * 7 + 15] = 0x10;                            // M1[7][15]: negated 0xF0
    s[S + 128 + 16 + 1] = 0x30;                           // M2[1][1]
    s[S + 128 + 16 * 3] = 0x77;                           // M2[3][0] is dropped
    s[S + 16 * 1 + 1] = 0xFF;                             // M1[1][1]: negated 0x01
    s[S + 128 + 16 * 7 + 15] = 0xFF;                      // M2[7][15]
  }
  Bytes p(512, 0xEE);
  spectrumToKrn7(s, p);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t P = k * 128;
    EXPECT_EQ(p[P + 5], 0x41 + k);
    // 0xF0 + 0x30 = 288, and half of that is 144.
    EXPECT_EQ(p[P + 17], (0xF0 + 0x30) / 2);  // 144, not the signed (-16 + 48) / 2
    EXPECT_EQ(p[P + 48], 0);
    // M2[7][15] = 0xFF is averaged with the negated M1[1][1], which is 0x01: 256 / 2 = 128.
    EXPECT_EQ(p[P + 127], (0x01 + 0xFF) / 2);
    // Row 1, column 2: both M2[1][2] and the mirrored M1[7][14] are zero.
    EXPECT_EQ(p[P + 18], 0);
  }
}

TEST(Blocks, Krn7BackToSpectrumLeavesM1sFirstRowAndColumnZero) {
  const Bytes p = pattern(512, 128);
  Bytes s(1024, 0xEE);
  krn7ToSpectrum(p, s);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t S = k * 256, P = k * 128;
    for (std::size_t i = 0; i < 128; ++i) ASSERT_EQ(s[S + 128 + i], p[P + i]);
    for (std::size_t c = 0; c < 16; ++c) EXPECT_EQ(s[S + c], 0);
    for (std::size_t row = 1; row <= 7; ++row) {
      EXPECT_EQ(s[S + 16 * row], 0);
      // With P in place of M2, M1[row][c] comes from P byte 16 x (8 - row) + 16 - c, which is 144
      // - 16 x row - c.
      for (std::size_t c = 1; c <= 15; ++c) ASSERT_EQ(s[S + 16 * row + c], neg(p[P + 144 - 16 * row - c]));
    }
  }
}

}  // namespace
