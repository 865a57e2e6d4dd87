// The raw command: a request given as hex text in the caller buffer, sent
// as it is; the reply's status and data come back as hex in the same buffer.
// The buffer holds 66 characters; nothing is written past character 65.
#pragma once

#include <optional>

#include "acpanel/commands/panel_line.h"
#include "acpanel/frames.h"

namespace acpanel::raw {

inline constexpr std::size_t kTextStart = 6;
inline constexpr std::size_t kBufferLength = 66;
inline constexpr std::size_t kLongestText = 60;      // characters 6-65
inline constexpr std::size_t kMostReplyData = 29;    // status and data fill characters 6-65
inline constexpr int kAttempts = 3;
inline constexpr int kFirstByteMs = 300;
inline constexpr std::size_t kReplyArea = 40;

// The command byte and data from the hex text at character 6: pairs of hex
// digits, an odd last digit a byte of its own value. A text without its zero
// within 60 characters is empty. Nothing when a character is not hex.
std::optional<frames::Bytes> requestOf(const char* buffer);

// Sends `request` and writes the outcome into characters 6-65 of `buffer`
// as the raw command does; the result code.
int send(commands::PanelLine& line, const frames::Bytes& request, char* buffer);

}  // namespace acpanel::raw
