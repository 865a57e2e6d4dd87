// The five fingerprint template formats as files hold them: their names,
// sizes and markers, and the scrambling they carry across the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tplconv {

struct Format {
  const char* name;      // "Sh", "Arm", "Ar", "Sh3", "KRN7"
  std::uint8_t marker;   // first byte of the first record
  std::size_t markerAt;  // where that record starts
  std::size_t size;
};

const Format& shFormat();
const Format& armFormat();
const Format& arFormat();
const Format& sh3Format();
const Format& krn7Format();

// The format whose marker sits at byte 8 (Sh, Arm, Ar, Sh3); nothing for
// another marker or fewer than 9 bytes. `scrambled`: the bytes are as they
// cross the interface.
std::optional<Format> formatAtByte8(std::span<const std::uint8_t> bytes, bool scrambled);

// The byte at `at` as the format reads it (unscrambled).
std::uint8_t plainByte(std::span<const std::uint8_t> bytes, std::size_t at, bool scrambled);

// Scrambles (or unscrambles: the same operation) the first `size` bytes.
void scrambleOver(std::span<std::uint8_t> bytes, std::size_t size);

}  // namespace tplconv
