/*
 * Converts the four chunks of a block one at a time between the spectrum, reduced and KRN7
 * layouts; each chunk routine reads M1 from byte 0 and M2 from byte 128 of a spectrum chunk.
 */
#include "zxconv/blocks.h"

#include <algorithm>

namespace velmora::zxconv {
namespace {

// Two's-complement negation modulo 256: 5 gives 251, and 0 stays 0.
std::uint8_t negate(std::uint8_t b) { return static_cast<std::uint8_t>(-b); }

void reduceChunk(const std::uint8_t* s, std::uint8_t* r) {
  std::copy_n(s + 128, 128, r);
  std::copy_n(s, 16, r + 128);
  // M1's column 0 for rows 1-7 lands in r[144] to r[150], filling all 151 bytes.
  for (int row = 1; row <= 7; ++row) r[143 + row] = s[16 * row];
}

void expandChunk(const std::uint8_t* r, std::uint8_t* s) {
  std::copy_n(r, 128, s + 128);
  std::copy_n(r + 128, 16, s);
  for (int row = 1; row <= 7; ++row) s[16 * row] = r[143 + row];
  for (int j = 1; j <= 7; ++j)
    for (int i = 1; i <= 15; ++i) s[16 * (8 - j) + (16 - i)] = negate(r[16 * j + i]);
}

void toKrn7Chunk(const std::uint8_t* s, std::uint8_t* p) {
  std::copy_n(s + 128, 16, p);
  for (int row = 1; row <= 7; ++row) {
    p[16 * row] = 0;
    for (int i = 1; i <= 15; ++i)
      p[16 * row + i] = static_cast<std::uint8_t>((negate(s[144 - 16 * row - i]) + s[128 + 16 * row + i]) >> 1);
  }
}

void fromKrn7Chunk(const std::uint8_t* p, std::uint8_t* s) {
  // M1's row 0 and column 0 stay zero, because a KRN7 chunk keeps no copy of them.
  std::fill_n(s, 128, 0);
  std::copy_n(p, 128, s + 128);
  for (int row = 1; row <= 7; ++row)
    for (int i = 1; i <= 15; ++i) s[16 * row + i] = negate(p[144 - 16 * row - i]);
}

template <typename Convert>
void perChunk(std::span<const std::uint8_t> in, std::size_t inChunk, std::span<std::uint8_t> out,
              std::size_t outChunk, Convert convert) {
  // Both spans must hold at least four chunks of their size.
  for (std::size_t k = 0; k < kBlockChunks; ++k) convert(in.data() + k * inChunk, out.data() + k * outChunk);
}

}  // namespace

void reduceSpectrum(std::span<const std::uint8_t> spectrum, std::span<std::uint8_t> reduced) {
  perChunk(spectrum, kSpectrumChunk, reduced, kReducedChunk, reduceChunk);
}

void expandReduced(std::span<const std::uint8_t> reduced, std::span<std::uint8_t> spectrum) {
  perChunk(reduced, kReducedChunk, spectrum, kSpectrumChunk, expandChunk);
}

void spectrumToKrn7(std::span<const std::uint8_t> spectrum, std::span<std::uint8_t> krn7) {
  perChunk(spectrum, kSpectrumChunk, krn7, kKrn7Chunk, toKrn7Chunk);
}

void krn7ToSpectrum(std::span<const std::uint8_t> krn7, std::span<std::uint8_t> spectrum) {
  perChunk(krn7, kKrn7Chunk, spectrum, kSpectrumChunk, fromKrn7Chunk);
}

}  // namespace velmora::zxconv
