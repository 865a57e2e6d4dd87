/*
 * Builds outgoing text command frames and reads text replies out of received bytes; build adds the
 * end character and check byte, while scan and atTimeout decide whether the bytes so far make a
 * reply and what they say of command verify.
 */
#include "pellowif/text_frame.h"

#include <algorithm>

#include "pellowif/wire.h"

namespace pellowif::text_frame {

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return x;
}

bool holdsNoEndChar(std::string_view text, std::uint8_t endChar) {
  return endChar == 0 || text.find(static_cast<char>(endChar)) == std::string_view::npos;
}

std::optional<Bytes> build(std::string_view text, std::uint8_t endChar, bool withCheckByte) {
  Bytes frame(text.begin(), text.end());
  // A text that already ends with the end character keeps it as is; with endChar 0 or an empty
  // text nothing is appended.
  if (endChar != 0 && !frame.empty()) {
    const auto end = std::find(frame.begin(), frame.end(), endChar);
    if (end == frame.end()) {
      frame.push_back(endChar);
    } else if (end + 1 != frame.end()) {
      return std::nullopt;
    }
  }
  // The check byte XORs every frame byte including the end character, the same span scan checks on
  // replies.
  if (withCheckByte) frame.push_back(xorOf(frame));
  // The frame, kept as the last command with its terminating zero.
  if (frame.size() >= wire::kCommandBufferSize) return std::nullopt;
  return frame;
}

ReplyScan scan(std::span<const std::uint8_t> received, std::uint8_t endChar, ReplyMode mode) {
  ReplyScan result;
  if (endChar == 0) return result;
  const auto end = std::find(received.begin(), received.end(), endChar);
  if (end == received.end()) return result;
  const auto endIndex = static_cast<std::size_t>(end - received.begin());
  const std::size_t after = received.size() - endIndex - 1;
  const std::string before(received.begin(), end);
  // One byte after the end character is the check byte, e.g. "OK!" followed by 'O'^'K'^'!'; with
  // no byte after it, WaitForCheckByte mode stays incomplete, and two or more bytes after it are
  // incomplete in every mode.
  if (after == 1) {
    result.complete = true;
    result.verify = true;
    if (received[endIndex + 1] == xorOf(received.first(endIndex + 1))) {
      result.text = before;
    } else {
      result.text = "ERROR";
      result.checkFailed = true;
    }
  } else if (after == 0 && mode == ReplyMode::Normal) {
    result.complete = true;
    result.verify = false;
    result.text = before;
  }
  return result;
}

ReplyScan atTimeout(std::span<const std::uint8_t> received, ReplyMode mode) {
  ReplyScan result;
  if (mode == ReplyMode::WaitForCheckByte && !received.empty()) {
    result.complete = true;
    result.verify = false;
    result.text.assign(received.begin(), received.end() - 1);
  }
  return result;
}

}  // namespace pellowif::text_frame
