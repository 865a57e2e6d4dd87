/*
 * Converts whole templates between formats. Each conversion checks sizes and markers, unscrambles
 * a private copy of the input, and builds the output in a fresh buffer: first the records, then
 * the extra block through the chunk routines of blocks.h. Sh outputs get their relation tables
 * rebuilt and Arm outputs from Sh get region masks. Every failure returns before deliver, so out
 * is written only on success.
 */
#include "zxconv/conversions.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/blocks.h"
#include "zxconv/region_mask.h"
#include "zxconv/relation_table.h"
#include "zxconv/template_layout.h"

namespace velmora::zxconv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The plain byte at `offset` of a scrambled template.
std::uint8_t plainByte(std::span<const std::uint8_t> in, std::size_t offset) {
  // Only the low byte of offset takes part: the marker at byte 8 is in[8] ^ 8 ^ kTemplateMask.
  return static_cast<std::uint8_t>(in[offset] ^ static_cast<std::uint8_t>(offset) ^ controls::kTemplateMask);
}

// Sizes first, then the markers, before anything else of the input is read.
bool acceptable(std::span<const std::uint8_t> in, std::size_t inSize, std::span<const std::uint8_t> out,
                std::size_t outSize, std::initializer_list<std::size_t> markerOffsets, std::uint8_t marker) {
  // Checking the sizes first keeps the marker reads below inside in.
  if (in.size() < inSize || out.size() < outSize) return false;
  return std::all_of(markerOffsets.begin(), markerOffsets.end(),
                     [&](std::size_t at) { return plainByte(in, at) == marker; });
}

Bytes unscrambled(std::span<const std::uint8_t> in, std::size_t size) {
  // Input bytes past the format's size are ignored.
  Bytes work(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(size));
  // The same routine that deliver applies on the way out is applied here to recover the plain
  // bytes.
  controls::scrambleTemplate(work);
  return work;
}

Bytes freshOutput(std::size_t size) {
  Bytes out(size, 0);
  // Every output except KRN7 starts with this 1; the rest starts zeroed.
  out[0] = 1;
  return out;
}

bool deliver(Bytes& built, std::span<std::uint8_t> out) {
  controls::scrambleTemplate(built);
  // Writes built.size() bytes at the start of out; later bytes of out keep their values.
  std::copy(built.begin(), built.end(), out.begin());
  return true;
}

std::span<std::uint8_t> at(Bytes& b, std::size_t offset, std::size_t size) {
  // Views into b, valid only while b is not resized.
  return std::span(b).subspan(offset, size);
}
std::span<const std::uint8_t> at(const Bytes& b, std::size_t offset, std::size_t size) {
  return std::span(b).subspan(offset, size);
}

// A 58-slot minutia area copied out of a record.
std::array<std::uint8_t, kMinutiaAreaSize> slotsOf(const Bytes& b, std::size_t offset) {
  // A copy of the slot bytes, shared by both records' packMinutiae calls.
  std::array<std::uint8_t, kMinutiaAreaSize> slots;
  std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(offset), kMinutiaAreaSize, slots.begin());
  return slots;
}

}  // namespace

bool shToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (!acceptable(in, kShSize, out, kArmSize, {kMarkerOffset}, kShMarker)) return false;
  const Bytes sh = unscrambled(in, kShSize);
  Bytes arm = freshOutput(kArmSize);
  for (std::size_t r = 0; r < 2; ++r) {
    const auto record = at(arm, kArmRecords[r], kArmRecordSize);
    recordToArm(at(sh, kShRecords[r], kShRecordSize), RecordKind::sh, record);
    // A failure here returns before deliver, so out stays untouched even when the first record is
    // already built.
    if (!buildRegionMask(record)) return false;
  }
  reduceSpectrum(at(sh, kShSpectrum, kSpectrumSize), at(arm, kArmReduced, kReducedSize));
  return deliver(arm, out);
}

bool armToSh(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (!acceptable(in, kArmSize, out, kShSize, {kMarkerOffset}, kArmMarker)) return false;
  const Bytes arm = unscrambled(in, kArmSize);
  Bytes sh = freshOutput(kShSize);
  for (std::size_t r = 0; r < 2; ++r) {
    const auto record = at(sh, kShRecords[r], kShRecordSize);
    armToRecord(at(arm, kArmRecords[r], kArmRecordSize), RecordKind::sh, kShMarker, record);
    // Each Sh record gets a fresh relation table from its own minutiae.
    if (!buildRelationTable(record)) return false;
  }
  expandReduced(at(arm, kArmReduced, kReducedSize), at(sh, kShSpectrum, kSpectrumSize));
  return deliver(sh, out);
}

bool arToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (!acceptable(in, kArSize, out, kArmSize, {kMarkerOffset}, kArMarker)) return false;
  const Bytes ar = unscrambled(in, kArSize);
  // Ar holds one record, and its count byte sits at the Arm count offset; a count above 58 rejects
  // the template before any output is built.
  const std::size_t count = ar[kArRecord + kArmCount];
  if (count > kMinutiaSlots) return false;
  const auto slots = slotsOf(ar, kArRecord + kArmMinutiae);
  Bytes arm = freshOutput(kArmSize);
  for (std::size_t r = 0; r < 2; ++r) {
    const auto record = at(arm, kArmRecords[r], kArmRecordSize);
    // Both Arm records start as copies of the single Ar record.
    std::copy_n(ar.begin() + kArRecord, kArmRecordSize, record.begin());
    record[0] = kArmMarker;
    record[kArmCount] =
        static_cast<std::uint8_t>(packMinutiae(slots, count, r == 0, record.subspan(kArmMinutiae, kMinutiaAreaSize)));
  }
  std::copy_n(ar.begin() + kArReduced, kReducedSize, arm.begin() + kArmReduced);
  return deliver(arm, out);
}

bool armToKrn7(std::string_view identity, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  // The markers of both Arm records are checked, not only the first.
  if (!acceptable(in, kArmSize, out, kKrn7Size, {kArmRecords[0], kArmRecords[1]}, kArmMarker)) return false;
  const Bytes arm = unscrambled(in, kArmSize);
  Bytes krn7(kKrn7Size, 0);
  // find gives npos when there is no zero byte, so at most 32 bytes are taken: "AB\0CD" copies
  // "AB", and the rest of bytes 0-31 stay zero.
  const std::string_view text = identity.substr(0, std::min(identity.find('\0'), kKrn7IdentitySize));
  std::copy(text.begin(), text.end(), krn7.begin());
  for (std::size_t r = 0; r < 2; ++r)
    armToRecord(at(arm, kArmRecords[r], kArmRecordSize), RecordKind::krn7, kKrn7Marker,
                at(krn7, kKrn7Records[r], kArmRecordSize));
  Bytes spectrum(kSpectrumSize, 0);
  // The reduced block is first expanded to a full spectrum, which the KRN7 averaging reads.
  expandReduced(at(arm, kArmReduced, kReducedSize), spectrum);
  spectrumToKrn7(spectrum, at(krn7, kKrn7Block, kKrn7BlockSize));
  return deliver(krn7, out);
}

bool krn7ToArm(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (!acceptable(in, kKrn7Size, out, kArmSize, {kKrn7Records[0], kKrn7Records[1]}, kKrn7Marker)) return false;
  const Bytes krn7 = unscrambled(in, kKrn7Size);
  Bytes arm = freshOutput(kArmSize);
  for (std::size_t r = 0; r < 2; ++r)
    recordToArm(at(krn7, kKrn7Records[r], kArmRecordSize), RecordKind::krn7, at(arm, kArmRecords[r], kArmRecordSize));
  Bytes spectrum(kSpectrumSize, 0);
  // The spectrum rebuilt from KRN7 has M1's row 0 and column 0 zero when it is reduced.
  krn7ToSpectrum(at(krn7, kKrn7Block, kKrn7BlockSize), spectrum);
  reduceSpectrum(spectrum, at(arm, kArmReduced, kReducedSize));
  return deliver(arm, out);
}

bool sh3ToSh(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (!acceptable(in, kSh3Size, out, kShSize, {kMarkerOffset}, kSh3Marker)) return false;
  const Bytes sh3 = unscrambled(in, kSh3Size);
  // Sh3 holds one record, read the same way as Ar's: its count is checked against 58 and its slots
  // feed both Sh records.
  const std::size_t count = sh3[kSh3Record + kShCount];
  if (count > kMinutiaSlots) return false;
  const auto slots = slotsOf(sh3, kSh3Record + kShMinutiae);
  Bytes sh = freshOutput(kShSize);
  for (std::size_t r = 0; r < 2; ++r) {
    const auto record = at(sh, kShRecords[r], kShRecordSize);
    std::copy_n(sh3.begin() + kSh3Record, kSh3RecordSize, record.begin());
    record[0] = kShMarker;
    record[kShCount] =
        static_cast<std::uint8_t>(packMinutiae(slots, count, r == 0, record.subspan(kShMinutiae, kMinutiaAreaSize)));
    if (!buildRelationTable(record)) return false;
  }
  expandReduced(at(sh3, kSh3Reduced, kReducedSize), at(sh, kShSpectrum, kSpectrumSize));
  return deliver(sh, out);
}

}  // namespace velmora::zxconv
