// The extra blocks, chunk by chunk (four chunks each). A spectrum chunk of
// 256 bytes holds two 8 x 16 matrices M1 (bytes 0-127) and M2 (128-255)
// with M1[r][c] = -M2[8 - r][16 - c] for r 1-7, c 1-15. A reduced chunk
// (151 bytes) keeps M2, M1's row 0 and M1's column 0 below it; a KRN7 chunk
// (128 bytes) keeps M2's row 0 and the rest of M2 averaged with the negated
// mirror of M1.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::zxconv {

inline constexpr std::size_t kBlockChunks = 4;
inline constexpr std::size_t kSpectrumChunk = 256;
inline constexpr std::size_t kReducedChunk = 151;
inline constexpr std::size_t kKrn7Chunk = 128;

// Each writes every byte of its output block (1,024, 604 or 512 bytes).
void reduceSpectrum(std::span<const std::uint8_t> spectrum, std::span<std::uint8_t> reduced);
void expandReduced(std::span<const std::uint8_t> reduced, std::span<std::uint8_t> spectrum);
void spectrumToKrn7(std::span<const std::uint8_t> spectrum, std::span<std::uint8_t> krn7);
void krn7ToSpectrum(std::span<const std::uint8_t> krn7, std::span<std::uint8_t> spectrum);

}  // namespace velmora::zxconv
