// Text frames: a command text, the end character and, with command verify
// on, one check byte (the XOR of every byte before it); and the reading of
// a text reply out of the bytes received so far.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellowif::text_frame {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t xorOf(std::span<const std::uint8_t> bytes);

// The frame for `text`, or nothing when it must not be sent: an end
// character inside the text (it would end the command early and start
// another) or a frame longer than the command buffer.
std::optional<Bytes> build(std::string_view text, std::uint8_t endChar, bool withCheckByte);

// Whether a caller's text may stand inside a command: no end character in it.
bool holdsNoEndChar(std::string_view text, std::uint8_t endChar);

enum class ReplyMode { Normal, WaitForCheckByte };

struct ReplyScan {
  bool complete = false;
  std::string text;            // the reply, when complete
  std::optional<bool> verify;  // what the reply's form says of command verify
  bool checkFailed = false;    // the check byte was wrong: text is "ERROR"
};

// Looks at every byte received so far; incomplete until the end character
// ends it (and, in WaitForCheckByte mode, its check byte has come).
ReplyScan scan(std::span<const std::uint8_t> received, std::uint8_t endChar, ReplyMode mode);

// What the bytes received up to a time-out give: in WaitForCheckByte mode
// with bytes, all but the last (verify off); else nothing.
ReplyScan atTimeout(std::span<const std::uint8_t> received, ReplyMode mode);

}  // namespace pellowif::text_frame
