// Text frames, both ways: a command or reply text, the end character and,
// when the sender checks its frames, one check byte (the XOR of every byte
// before it, the end character included). Scanning works on a stream prefix
// that may still be incomplete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/bytes.h"

namespace velsim::clocks {

std::uint8_t xor_of(ByteView bytes);

struct HostTextFrame {
  std::string text;    // without end character and check byte
  bool checked = false;  // a correct check byte followed the end character
  friend bool operator==(const HostTextFrame&, const HostTextFrame&) = default;
};

struct TextFrameScan {
  bool complete = false;  // false: no end character yet
  std::size_t size = 0;   // bytes the frame takes
  HostTextFrame frame;
  // The frame ended with the input: its check byte may still be on the way
  // and, when it comes, equals `check`.
  bool check_may_follow = false;
  std::uint8_t check = 0;
};

// A byte after the end character is the frame's check byte when it equals
// the XOR; any other byte begins the next frame.
TextFrameScan scan_text_frame(ByteView input);

// `text`, the end character, and the check byte when `check_byte`.
Bytes text_frame(std::string_view text, bool check_byte);

}  // namespace velsim::clocks
