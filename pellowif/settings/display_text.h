// The 16-character display texts of messages and notices, as the clock
// takes them: 16 bytes sent as 32 capital hex digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellowif::settings::display_text {

inline constexpr std::size_t kWidth = 16;

// A first byte of a double-byte character of the clock's code page.
bool isLeadByte(char c);

// The text centred in 16 bytes: an odd length gets one space appended;
// then, while shorter than 16, a space on both sides (two on both sides
// when it starts with a lead byte); a longer text is cut to 16.
std::string centred(std::string_view text);

// The centred text as capital hex pairs: the 32 digits a message command carries.
std::string field(std::string_view text);

// The lines of a notice, each padded to 16 bytes; empty lines skipped.
// With `wrap` the text is word-wrapped at 16 columns first and long lines
// are cut at 16 (15 when the 16th byte would start a double-byte
// character, which then starts the next line); without it, what exceeds 16
// in a line is left out.
std::vector<std::string> noticeLines(std::string_view text, bool wrap);

// The "CHF" commands of a notice: a line number from 01, the line, and on
// the last line "00" and the value in 2 decimal digits. An empty text
// (after trimming) is the clearing line, twice, whatever the value.
// Nothing when the value or the number of lines does not fit its field.
std::optional<std::vector<std::string>> noticeCommands(std::string_view text, int value, bool wrap);

}  // namespace pellowif::settings::display_text
