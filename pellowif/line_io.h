// Writing and reading on a slot's link: raw writes paced by the minimum gap
// between writes to one handle, text frames, text replies with their
// end-character and check-byte detection, counted reads and block frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pellowif/port_slot.h"
#include "pellowif/text_frame.h"

namespace pellowif::line_io {

using Bytes = std::vector<std::uint8_t>;

// Waits out the 25 ms gap after the last write to this handle, writes,
// clears the last error and notes the write.
bool writeRaw(PortSlot& slot, std::span<const std::uint8_t> bytes);
bool writeRaw(PortSlot& slot, std::string_view bytes);

// Writes `text` as a text frame with the library's end character and, when
// the slot's command verify is on, its check byte. False, nothing sent, when
// the text cannot be framed (an end character inside it, too long).
bool writeText(PortSlot& slot, std::string_view text);

// Reads one text reply within `timeoutMs`; "" when none came (recent error
// set). Reply detection switches command verify as the reply's form says.
std::string readReply(PortSlot& slot, int timeoutMs, text_frame::ReplyMode mode = text_frame::ReplyMode::Normal);

// Everything that arrives within `ms`, with no end character (searches).
Bytes gather(PortSlot& slot, int ms, std::size_t limit);

// Exactly `count` bytes within `ms`; nothing when they do not all come
// (what came is left in the slot's receive buffer).
std::optional<Bytes> readExactly(PortSlot& slot, std::size_t count, int ms);

// A block frame: the command written as a text frame, the block read and
// "OVER" sent when its sum holds; three attempts. The whole frame (count
// byte, records, sum) or nothing.
std::optional<Bytes> blockQuery(PortSlot& slot, std::string_view command);

// Discards what was received and not read.
void purge(PortSlot& slot);

}  // namespace pellowif::line_io
