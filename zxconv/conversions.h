// Fingerprint templates between the terminal generations' formats. Every
// function takes the template as it crosses the interface (scrambled as on
// the terminal link) and writes the converted template the same way.
// Pure and reentrant: each call works on private copies; the lookup tables
// are built once per process on first use and shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::zxconv {

// Format sizes; the marker is the first byte of the first record, at byte 8.
inline constexpr std::size_t kShSize = 1836;
inline constexpr std::size_t kArmSize = 1412;
inline constexpr std::size_t kArSize = 1012;
inline constexpr std::size_t kSh3Size = 884;
inline constexpr std::size_t kKrn7Size = 1932;

inline constexpr std::uint8_t kShMarker = 0x20;
inline constexpr std::uint8_t kArmMarker = 0x21;
inline constexpr std::uint8_t kArMarker = 0x30;
inline constexpr std::uint8_t kSh3Marker = 0x23;
inline constexpr std::uint8_t kKrn7Marker = 0x56;

// Each answers true and writes exactly the output format's size at the
// start of `out`; false, with `out` untouched, when the input is shorter
// than its format, the output shorter than its own, a marker is wrong or the
// template cannot be read (a minutia count above 58, a pair index above 57).
// Lengths and markers are checked before anything else is read. The KRN7
// output's bytes 0-31 hold the identity text's first 32 bytes (up to a zero
// byte, zero-padded) in place of the leading 1 of the other formats.
bool shToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool armToSh(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool arToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool armToKrn7(std::string_view identity, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool krn7ToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool sh3ToSh(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// The general method over a 1,836-byte input: a direction 0-4 and the
// input's marker (Sh, Arm, Sh3 or Ar) choose up to two conversions. Answers
// 0 (converted, or nothing to do); the failing step's code (-1 to -4); for
// another marker -5 (directions 1, 2) or -4 (3, 4); kGeneralBadDirection for
// a direction outside 0-4. `converted` tells whether `out` (the output
// format's bytes first, the rest zero) was written; otherwise it is left
// untouched. kGeneralBadArgument is the control's answer when the argument
// is not an integer array holding at least 1,836 bytes.
inline constexpr std::int32_t kGeneralConverted = 0;
inline constexpr std::int32_t kGeneralBadArgument = -6;
inline constexpr std::int32_t kGeneralBadDirection = -7;
struct GeneralResult {
  std::int32_t code = 0;
  bool converted = false;
};
GeneralResult convertGeneral(std::span<const std::uint8_t, kShSize> in, std::int32_t direction,
                             std::span<std::uint8_t, kShSize> out);

}  // namespace velmora::zxconv
