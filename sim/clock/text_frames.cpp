/*
 * Builds and scans text frames. xor_of supplies the check byte for both directions, text_frame
 * appends the end character and an optional check, and scan_text_frame finds the first end
 * character in a stream prefix and decides whether a check byte follows it.
 */
#include "sim/clock/text_frames.h"

#include <algorithm>

#include "sim/clock/wire.h"

namespace velsim::clocks {

std::uint8_t xor_of(ByteView bytes) {
  std::uint8_t value = 0;
  for (const auto b : bytes) value ^= b;
  return value;
}

TextFrameScan scan_text_frame(ByteView input) {
  TextFrameScan scan;
  const auto end = std::find(input.begin(), input.end(), wire::kEndChar);
  if (end == input.end()) return scan;
  const auto text_size = static_cast<std::size_t>(end - input.begin());
  scan.complete = true;
  scan.frame.text.assign(input.begin(), end);
  // The check covers the text and the end character: "CK!" gives 43 ^ 4B ^ 21 = 29.
  scan.check = xor_of(input.first(text_size + 1));
  scan.size = text_size + 1;
  // The input stops right after the end character, so the frame stays unchecked for now and the
  // caller may wait for one more byte.
  if (scan.size == input.size()) {
    scan.check_may_follow = true;
  } else if (input[scan.size] == scan.check) {
    scan.frame.checked = true;
    ++scan.size;
  }
  return scan;
}

Bytes text_frame(std::string_view text, bool check_byte) {
  Bytes frame(text.begin(), text.end());
  frame.push_back(wire::kEndChar);
  if (check_byte) frame.push_back(xor_of(frame));
  return frame;
}

}  // namespace velsim::clocks
