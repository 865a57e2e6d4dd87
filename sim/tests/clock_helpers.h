// Lines of model clocks, the host frames tests feed them, and a host-side
// reading of the record stream written from the protocol's rules (not from
// the simulator's encoder), so that a wrong encoder shows.
#pragma once

#include <bit>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/clock/clock_device.h"
#include "sim/clock/line_session.h"
#include "sim/core/bytes.h"

namespace velsim::clocks::testing {

// A command as the host writes it: text, "!" and, when `checked`, the XOR.
inline Bytes command(std::string_view text, bool checked = true) {
  Bytes frame(text.begin(), text.end());
  frame.push_back('!');
  if (checked) {
    std::uint8_t x = 0;
    for (const auto b : frame) x ^= b;
    frame.push_back(x);
  }
  return frame;
}

inline Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A reply as a clock sends it.
inline Bytes reply(std::string_view text, bool checked) { return command(text, checked); }

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct TestLine {
  // Model number and ID of each clock on the line.
  using Layout = std::vector<std::pair<unsigned, unsigned>>;

  explicit TestLine(const Layout& layout) : clocks(make(layout)), session(clocks, "test line") {}

  Bytes feed(const Bytes& bytes) { return session.feed(bytes); }
  Bytes send(std::string_view text, bool checked = true) { return session.feed(command(text, checked)); }
  ClockDevice& clock(std::size_t index = 0) { return *clocks.at(index); }
  // Calls clock `id` and expects its "#OK".
  bool call(unsigned id) {
    char digits[8];
    std::snprintf(digits, sizeof digits, id < 256 ? "%02x" : "%04x", id);
    const auto answer = send(std::string("CALL") + digits);
    return answer.size() >= 4 && text_of(Bytes(answer.begin(), answer.begin() + 4)) == "#OK!";
  }

  std::vector<std::shared_ptr<ClockDevice>> clocks;
  LineSession session;

 private:
  static std::vector<std::shared_ptr<ClockDevice>> make(const Layout& layout) {
    std::vector<std::shared_ptr<ClockDevice>> made;
    for (const auto& [model, id] : layout) made.push_back(std::make_shared<ClockDevice>(id, usual_model(model)));
    return made;
  }
};

// Reading one code byte the way a host does: the syndrome from the three
// check masks, the whole byte's parity, and the correction table.
struct DecodedNibble {
  std::uint8_t nibble = 0;
  bool corrected = false;
};

inline std::optional<DecodedNibble> decode_code_byte(std::uint8_t byte) {
  const auto odd = [](unsigned bits) { return static_cast<unsigned>(std::popcount(bits) & 1); };
  const unsigned s = odd(byte & 0x4Du) + 2 * odd(byte & 0x2Bu) + 4 * odd(byte & 0x17u);
  static constexpr std::uint8_t kCorrection[8] = {0x00, 0x40, 0x20, 0x08, 0x10, 0x04, 0x02, 0x01};
  if (!odd(byte)) {
    if (s != 0) return std::nullopt;
    return DecodedNibble{static_cast<std::uint8_t>(byte & 0x0F), false};
  }
  return DecodedNibble{static_cast<std::uint8_t>((byte ^ kCorrection[s]) & 0x0F), true};
}

// The data bytes of a run of code bytes; nothing when a code byte is rejected.
inline std::optional<Bytes> decode_code_bytes(const Bytes& code) {
  Bytes data;
  for (std::size_t i = 0; i + 1 < code.size(); i += 2) {
    const auto high = decode_code_byte(code[i]);
    const auto low = decode_code_byte(code[i + 1]);
    if (!high || !low) return std::nullopt;
    data.push_back(static_cast<std::uint8_t>(high->nibble << 4 | low->nibble));
  }
  return data;
}

// One block of the stream, read by a host: `records` records of `size` data
// bytes each, then the 16-bit block sum.
struct StreamBlock {
  std::vector<Bytes> records;
  std::uint16_t sum = 0;
  bool sum_matches = false;
};

inline std::optional<StreamBlock> read_stream_block(const Bytes& code, std::size_t size) {
  const auto data = decode_code_bytes(code);
  if (!data || data->size() < 2 || (data->size() - 2) % size != 0) return std::nullopt;
  StreamBlock block;
  std::uint16_t total = 0;
  for (std::size_t at = 0; at + 2 < data->size(); at += size) {
    block.records.emplace_back(data->begin() + static_cast<std::ptrdiff_t>(at),
                               data->begin() + static_cast<std::ptrdiff_t>(at + size));
    for (const auto b : block.records.back()) total = static_cast<std::uint16_t>(total + b);
  }
  block.sum = static_cast<std::uint16_t>((*data)[data->size() - 2] << 8 | data->back());
  block.sum_matches = block.sum == total;
  return block;
}

}  // namespace velsim::clocks::testing
