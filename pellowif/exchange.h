// The exchanges every command is built from: send-and-read, WaitOK (the
// clock answers "#OK" or "DONE"), the data query (the reply is the result)
// and the clock-ID forms of the directly addressed "E" commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"
#include "pellowif/text_frame.h"

namespace pellowif::exchange {

// Writes the command (after a 2 ms pause unless it starts with "E") and
// reads one reply; "" when the write failed or nothing came.
std::string sendAndRead(PortSlot& slot, std::string_view command, int timeoutMs,
                        text_frame::ReplyMode mode = text_frame::ReplyMode::Normal);

bool isOk(std::string_view reply);

// Success on "#OK" or "DONE"; "ERRKEY" and "NSPT" leave their error codes.
bool waitOk(PortSlot& slot, std::string_view command, int timeoutMs);

// The reply when it is neither empty, "ERROR" nor "NSPT".
std::optional<std::string> dataQuery(PortSlot& slot, std::string_view command, int timeoutMs);

// A command written without waiting for a reply, then the 100 ms pause.
bool writeUnanswered(PortSlot& slot, std::string_view command);

// The clock ID in the library's ID length: 2 or 4 lower-case hex digits;
// nothing when it does not fit.
std::optional<std::string> idText(int id);
// The ID twice, as the "E" commands carry it.
std::optional<std::string> directId(int id);
// The ID of the real-time poll: twice with 1-byte IDs; high, ~high, low,
// ~low with 2-byte IDs.
std::optional<std::string> pollId(int id);
// Always the four-byte form: high, ~high, low, ~low.
std::optional<std::string> checkedId(int id);

}  // namespace pellowif::exchange
