// The ZX30P replies and pushed records as a terminal sends them, written out
// here independently of the library under test.
#pragma once

#include <cstdint>
#include <vector>

#include "zxnet/tests/scripted_terminal.h"

namespace zx30_test {

using zxnet_test::Bytes;
using zxnet_test::putLe;

inline std::uint16_t sumOf(const Bytes& data) {
  std::uint16_t sum = 0;
  for (const std::uint8_t b : data) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

// AA 55 machine ack value(4) 00 00 [55 AA data sum(2)]
inline Bytes frame(std::uint8_t machine, std::uint8_t ack, std::uint32_t value, const Bytes& data = {}) {
  Bytes r{0xAA, 0x55, machine, ack};
  putLe(r, value, 4);
  putLe(r, 0, 2);
  if (!data.empty()) {
    r.push_back(0x55);
    r.push_back(0xAA);
    r.insert(r.end(), data.begin(), data.end());
    putLe(r, sumOf(data), 2);
  }
  return r;
}

inline Bytes accepted(std::uint32_t value, const Bytes& data = {}) { return frame(1, 1, value, data); }
inline Bytes refused(std::uint32_t code) { return frame(1, 0, code); }

// A 20-byte record whose bytes all come from `seed`.
inline Bytes record(std::uint8_t seed) { return zxnet_test::pattern(20, seed); }
inline Bytes pushed(std::uint8_t machine, std::uint32_t sequence, std::uint8_t seed) {
  return frame(machine, 2, sequence, record(seed));
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Bytes cut(const Bytes& b, std::size_t from, std::size_t to) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// The command packet with its option byte (byte 12).
inline Bytes command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t index,
                     std::uint16_t length, std::uint8_t option) {
  Bytes p = zxnet_test::commandPacket(machine, code, param, index, length);
  p[12] = option;
  return p;
}

inline Bytes dataPacket(std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t index,
                        const Bytes& data, std::uint8_t option) {
  Bytes p = zxnet_test::dataPacket(machine, code, param, index, data);
  p[12] = option;
  return p;
}

}  // namespace zx30_test
