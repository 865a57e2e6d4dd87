// Templates for the tests, written field by field at the offsets of each
// record layout, and the link scrambling.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/shared/fingerprint_blocks.h"

namespace zxtest {

using Bytes = std::vector<std::uint8_t>;

struct Minutia {
  std::uint8_t x = 0, y = 0, direction = 0, type = 0;
};

// One record's content, whatever its layout.
struct Record {
  std::uint8_t marker = 0;
  std::array<std::uint8_t, 10> carried{};  // record bytes 1-10
  std::uint8_t count = 0;
  std::uint8_t coreX = 0, coreY = 0, coreDirection = 0;
  std::uint8_t afterCore = 0;  // Arm byte 15, Sh byte 14
  std::array<Minutia, 58> slots{};
  std::uint8_t beforeCount = 0;  // Arm byte 248, Sh byte 247
  std::array<std::uint8_t, 3> tail{};  // bytes 249-251
  std::array<std::uint8_t, 10> first{}, second{};
  std::array<std::uint8_t, 128> mask{};       // Arm, Ar, KRN7
  std::array<std::uint8_t, 130> relation{};   // Sh
};

inline void putMinutiae(Bytes& b, std::size_t at, const Record& r) {
  for (std::size_t k = 0; k < 58; ++k) {
    b[at + 4 * k] = r.slots[k].x;
    b[at + 4 * k + 1] = r.slots[k].y;
    b[at + 4 * k + 2] = r.slots[k].direction;
    b[at + 4 * k + 3] = r.slots[k].type;
  }
}

inline void putCommon(Bytes& b, std::size_t at, const Record& r) {
  b[at] = r.marker;
  std::copy(r.carried.begin(), r.carried.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 1));
  std::copy(r.tail.begin(), r.tail.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 249));
  std::copy(r.first.begin(), r.first.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 252));
  std::copy(r.second.begin(), r.second.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 262));
}

// Arm and Ar: count 11, core 12-14, 15, minutiae 16, 248, mask 272.
inline void putArm(Bytes& b, std::size_t at, const Record& r) {
  putCommon(b, at, r);
  b[at + 11] = r.count;
  b[at + 12] = r.coreX;
  b[at + 13] = r.coreY;
  b[at + 14] = r.coreDirection;
  b[at + 15] = r.afterCore;
  putMinutiae(b, at + 16, r);
  b[at + 248] = r.beforeCount;
  std::copy(r.mask.begin(), r.mask.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 272));
}

// Sh, Sh3 (first 272 bytes) and KRN7: core 11-13, 14, minutiae 15, 247,
// count 248; relation table (Sh) or mask (KRN7) at 272.
inline void putShFields(Bytes& b, std::size_t at, const Record& r) {
  putCommon(b, at, r);
  b[at + 11] = r.coreX;
  b[at + 12] = r.coreY;
  b[at + 13] = r.coreDirection;
  b[at + 14] = r.afterCore;
  putMinutiae(b, at + 15, r);
  b[at + 247] = r.beforeCount;
  b[at + 248] = r.count;
}
inline void putSh(Bytes& b, std::size_t at, const Record& r) {
  putShFields(b, at, r);
  std::copy(r.relation.begin(), r.relation.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 272));
}
inline void putKrn7(Bytes& b, std::size_t at, const Record& r) {
  putShFields(b, at, r);
  std::copy(r.mask.begin(), r.mask.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 272));
}

// A plain template of `size` bytes: byte 0 is 1, the rest zero.
inline Bytes blank(std::size_t size) {
  Bytes b(size, 0);
  b[0] = 1;
  return b;
}

inline Bytes scrambled(Bytes b) {
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] ^= static_cast<std::uint8_t>(i) ^ velmora::controls::kTemplateMask;
  return b;
}
inline Bytes plain(Bytes b) { return scrambled(std::move(b)); }

// Carried-over bytes that differ from each other and from zero.
inline Record carrying(std::uint8_t marker, std::uint8_t seed) {
  Record r;
  r.marker = marker;
  for (std::size_t i = 0; i < r.carried.size(); ++i) r.carried[i] = static_cast<std::uint8_t>(seed + i);
  r.afterCore = static_cast<std::uint8_t>(seed + 20);
  r.beforeCount = static_cast<std::uint8_t>(seed + 21);
  r.tail = {static_cast<std::uint8_t>(seed + 22), static_cast<std::uint8_t>(seed + 23),
            static_cast<std::uint8_t>(seed + 24)};
  return r;
}

}  // namespace zxtest
