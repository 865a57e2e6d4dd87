// Where things lie in the five template formats (plain bytes), the record
// fields that move between record layouts, and the minutiae of a record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "zxconv/conversions.h"

namespace velmora::zxconv {

inline constexpr std::size_t kMarkerOffset = 8;  // first record of every format but KRN7

inline constexpr std::size_t kArmRecordSize = 400;  // also Ar and KRN7 records
inline constexpr std::size_t kShRecordSize = 402;
inline constexpr std::size_t kSh3RecordSize = 272;

inline constexpr std::array<std::size_t, 2> kShRecords{8, 410};
inline constexpr std::array<std::size_t, 2> kArmRecords{8, 408};
inline constexpr std::array<std::size_t, 2> kKrn7Records{32, 432};
inline constexpr std::size_t kArRecord = 8;
inline constexpr std::size_t kSh3Record = 8;

inline constexpr std::size_t kShSpectrum = 812;
inline constexpr std::size_t kArmReduced = 808;
inline constexpr std::size_t kArReduced = 408;
inline constexpr std::size_t kSh3Reduced = 280;
inline constexpr std::size_t kKrn7Block = 1232;
inline constexpr std::size_t kKrn7IdentitySize = 32;

inline constexpr std::size_t kSpectrumSize = 1024;
inline constexpr std::size_t kReducedSize = 604;
inline constexpr std::size_t kKrn7BlockSize = 512;

// Minutiae: 58 slots of x, y, direction (32 steps a turn), type.
inline constexpr std::size_t kMinutiaSlots = 58;
inline constexpr std::size_t kMinutiaSize = 4;
inline constexpr std::size_t kMinutiaAreaSize = kMinutiaSlots * kMinutiaSize;

// Record offsets. Arm (and Ar): count 11, core 12-14, minutiae 16, pair
// indices 252 and 262, region mask 272. Sh (and Sh3, KRN7): core 11-13,
// minutiae 15, count 248, pair indices as Arm, relation table 272 (Sh),
// region mask 272 (KRN7).
inline constexpr std::size_t kArmCount = 11;
inline constexpr std::size_t kArmMinutiae = 16;
inline constexpr std::size_t kShCore = 11;
inline constexpr std::size_t kShMinutiae = 15;
inline constexpr std::size_t kShCount = 248;
inline constexpr std::size_t kPairFirst = 252;
inline constexpr std::size_t kPairSecond = 262;
inline constexpr std::size_t kPairs = 10;
inline constexpr std::size_t kMaskOffset = 272;
inline constexpr std::size_t kMaskSize = 128;
inline constexpr std::size_t kRelationOffset = 272;
inline constexpr std::size_t kRelationRows = 13;

struct Minutia {
  std::uint8_t x = 0, y = 0, direction = 0, type = 0;
};
using Minutiae = std::array<Minutia, kMinutiaSlots>;

// The first `count` slots at `area`, the rest zero; nothing when the count
// is above 58 (it would run past the slots).
std::optional<Minutiae> countedMinutiae(std::span<const std::uint8_t> area, std::size_t count);

// The record layouts' shared fields.
enum class RecordKind { arm, sh, krn7 };

// Copies the fields an Arm record shares with an Sh or KRN7 record (and
// back), sets the marker; a KRN7 record carries the region mask, and its
// byte 1 (and the Arm byte 1 made from it) is zero.
void armToRecord(std::span<const std::uint8_t> arm, RecordKind to, std::uint8_t marker, std::span<std::uint8_t> out);
void recordToArm(std::span<const std::uint8_t> record, RecordKind from, std::span<std::uint8_t> arm);

// Ar -> Arm and Sh3 -> Sh: the record's minutia area rebuilt from its own
// slots, the type cut to its low 3 bits, packed from slot 0; the count of
// the slots taken. `counted`: slots 0 to count - 1; otherwise all 58 slots
// whose type, low bits cleared, is neither 0 nor 16. Empty slots are skipped.
std::size_t packMinutiae(const std::array<std::uint8_t, kMinutiaAreaSize>& slots, std::size_t count, bool counted,
                         std::span<std::uint8_t> area);

}  // namespace velmora::zxconv
