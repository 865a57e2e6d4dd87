// The display commands: the first line's text, and bitmaps sent frame by
// frame (built from an index file and a font file, or given as hex). A
// bitmap transfer runs six passes over its frames with a pause after each.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acpanel/commands/panel_line.h"
#include "acpanel/frames.h"

namespace acpanel::display {

using Bytes = frames::Bytes;
using Bitmap = std::array<std::uint8_t, 16>;

inline constexpr int kPasses = 6;
inline constexpr int kPauseAfterPassMs = 1000;
inline constexpr int kFirstByteMs = 300;
inline constexpr std::size_t kReplyArea = 20;
// A frame that the panel rejects or refuses is sent again, three sends in
// all; then the pass ends.
inline constexpr int kSendsPerFrame = 3;
// The frame counter runs from 0; 0xFF marks the closing frame, so at most
// 255 bitmap frames fit in one transfer.
inline constexpr std::size_t kMostBitmapFrames = 255;
inline constexpr std::uint8_t kClosingMark = 0xFF;

inline constexpr std::uint8_t kTextCommand = 0xCC;       // text of a set_chinese transfer
inline constexpr std::uint8_t kStatusCommand = 0xAE;     // set_stast
inline constexpr std::uint8_t kDrawCommand = 0xAB;       // set_stdraw
inline constexpr std::uint8_t kLineOneCommand = 0xC4;    // set_l1 "1"

// The 16-byte bitmap frames of a GBK text: one per one-byte character, two
// per two-byte character. Nothing when the text ends inside a two-byte
// character, when a character is not in the index or its bitmap lies beyond
// the font file, or when the text needs more than 255 frames.
std::optional<std::vector<Bitmap>> textBitmaps(std::string_view text, const Bytes& index, const Bytes& font);

// The frames of a text transfer: each bitmap with its counter, then the
// closing frame; `value`, when given, follows the counter in every frame.
std::vector<Bytes> counterFrames(const std::vector<Bitmap>& bitmaps, std::optional<std::uint8_t> value);

// The frames of a drawn row: rows 0-3 two bitmap frames (blocks 2r, 2r+1)
// from the 32 bitmap bytes, row 4 the closing frame alone.
std::vector<Bytes> drawFrames(const std::array<std::uint8_t, 32>& bitmap, int row, std::uint8_t value);

using Pause = std::function<void(int ms)>;

// Sends `frames` with `command` in six passes, pausing after each: "S" with
// `result` "FB" when the last pass had every frame accepted, "R" when its
// last frame went unanswered, "W" otherwise or at once on a reply of one to
// four bytes.
int transfer(commands::PanelLine& line, std::uint8_t command, const std::vector<Bytes>& frames,
             const Pause& pause, std::string& result);

// The first `most` bytes of the file (all of a shorter one), or nothing when
// it cannot be read. A lookup never reaches further, so an endless device
// given as a file name cannot keep the call.
std::optional<Bytes> readFile(const char* path, std::size_t most);

// set_l1: the command byte and the 20 text bytes, or nothing ("V").
std::optional<Bytes> lineOneRequest(const char* text);

// set_chinese / set_stast: the frames, or nothing ("V").
std::optional<std::vector<Bytes>> fontTextFrames(const char* text, const char* indexFile, const char* fontFile,
                                                 std::optional<std::uint8_t> value);

// set_stdraw: value, row and 64 hex digits; the frames, or nothing ("V").
std::optional<std::vector<Bytes>> drawnRowFrames(const char* value, const char* row, const char* bitmap);

}  // namespace acpanel::display
