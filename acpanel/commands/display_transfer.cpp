/*
 * Builds the byte frames for the panel's display commands and sends them over a panel line. For
 * text, each character is looked up in an index file. A printable one-byte character is found at
 * an odd place among the first 200 index bytes, and a two-byte character as a byte pair from index
 * byte 190 on. The place found gives the position of its bitmap in the font file. The bitmaps then
 * become counted frames followed by a closing frame. A drawn row is parsed from 64 hex digits into
 * two frames, or into the closing frame alone for row 4. `transfer` then sends any such frame list
 * with its command byte in repeated passes and turns the last pass into a result code.
 */
#include "acpanel/commands/display_transfer.h"

#include <cstring>
#include <fstream>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/result_text.h"
#include "acpanel/wire.h"

namespace acpanel::display {

namespace {

constexpr std::size_t kFirstDoubleIndex = 190;
constexpr std::size_t kDoubleIndexEnd = 60000;
constexpr std::size_t kSingleIndexLast = 199;
constexpr std::size_t kGapGlyph = 12207;  // from this glyph on the font skips one place
constexpr std::size_t kDoubleFontOffset = 1520;
// How far a lookup can reach: the index up to its last two-byte entry, the
// font up to the end of the glyph of that entry.
constexpr std::size_t kMostIndexBytes = kDoubleIndexEnd;
// The last pair tried is at k = 59998, giving glyph 59999 / 2 = 29999, plus one for the gap =
// 30000. So kMostFontBytes = 960000 − 1520 + 32 = 958512, the end of that glyph.
constexpr std::size_t kLastDoubleGlyph = (kDoubleIndexEnd - 2 + 1) / 2 + 1;  // after the gap
constexpr std::size_t kMostFontBytes = 32 * kLastDoubleGlyph - kDoubleFontOffset + 32;

std::optional<std::array<std::uint8_t, 32>> doubleGlyph(std::uint8_t first, std::uint8_t second,
                                                        const Bytes& index, const Bytes& font) {
  // Only even places from 190 are tried, so a matching pair that starts at an odd place is never
  // found; the first match wins.
  for (std::size_t k = kFirstDoubleIndex; k < kDoubleIndexEnd && k + 1 < index.size(); k += 2) {
    if (index[k] != first || index[k + 1] != second) continue;
    // For example, k = 190 gives glyph 95 and font offset 3040 − 1520 = 1520. k = 24414 gives
    // glyph 12207, which moves to 12208, offset 389136.
    std::size_t glyph = (k + 1) / 2;
    if (glyph >= kGapGlyph) ++glyph;
    const std::size_t offset = 32 * glyph - kDoubleFontOffset;
    // A font too short for the matched glyph ends the lookup with nothing; later pairs are not
    // tried.
    if (offset + 32 > font.size()) return std::nullopt;
    std::array<std::uint8_t, 32> bitmap{};
    std::memcpy(bitmap.data(), font.data() + offset, bitmap.size());
    return bitmap;
  }
  return std::nullopt;
}

std::optional<Bitmap> singleGlyph(std::uint8_t character, const Bytes& index, const Bytes& font) {
  // Single-byte characters sit at odd places 1..199, and place k names font slot (k−1)/2; k = 5
  // gives slot 2 at byte 32.
  for (std::size_t k = 1; k <= kSingleIndexLast && k < index.size(); k += 2) {
    if (index[k] != character) continue;
    const std::size_t offset = 16 * ((k - 1) / 2);
    if (offset + 16 > font.size()) return std::nullopt;
    Bitmap bitmap{};
    std::memcpy(bitmap.data(), font.data() + offset, bitmap.size());
    return bitmap;
  }
  return std::nullopt;
}

// The two 16-byte halves of a 32-byte bitmap: bytes 0-7 with 16-23, then
// 8-15 with 24-31.
std::array<Bitmap, 2> halves(const std::array<std::uint8_t, 32>& bitmap) {
  std::array<Bitmap, 2> out{};
  for (std::size_t half = 0; half < 2; ++half) {
    std::memcpy(out[half].data(), bitmap.data() + 8 * half, 8);
    std::memcpy(out[half].data() + 8, bitmap.data() + 16 + 8 * half, 8);
  }
  return out;
}

// Gives 17 bytes: the 16 bitmap bytes and the mark, plus an 18th when a value is given.
Bytes frameOf(const Bitmap& bitmap, std::uint8_t mark, std::optional<std::uint8_t> value) {
  Bytes frame(bitmap.begin(), bitmap.end());
  frame.push_back(mark);
  if (value) frame.push_back(*value);
  return frame;
}

}  // namespace

std::optional<std::vector<Bitmap>> textBitmaps(std::string_view text, const Bytes& index, const Bytes& font) {
  std::vector<Bitmap> bitmaps;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    // Any byte outside 0x20–0x7F, control bytes included, is taken as the lead of a two-byte
    // character.
    if (byte >= 0x20 && byte <= 0x7F) {
      const std::optional<Bitmap> glyph = singleGlyph(byte, index, font);
      if (!glyph) return std::nullopt;
      bitmaps.push_back(*glyph);
    } else {
      if (i + 1 >= text.size()) return std::nullopt;
      const auto second = static_cast<std::uint8_t>(text[++i]);
      const auto glyph = doubleGlyph(byte, second, index, font);
      if (!glyph) return std::nullopt;
      for (const Bitmap& half : halves(*glyph)) bitmaps.push_back(half);
    }
    // The count is checked after every character, so a two-byte character that takes it from 254
    // to 256 also fails. This keeps counters within 0..254, clear of the 0xFF closing mark.
    if (bitmaps.size() > kMostBitmapFrames) return std::nullopt;
  }
  return bitmaps;
}

std::vector<Bytes> counterFrames(const std::vector<Bitmap>& bitmaps, std::optional<std::uint8_t> value) {
  std::vector<Bytes> frames;
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    // The counter is the bitmap's position. An empty list yields the closing frame alone.
    frames.push_back(frameOf(bitmaps[i], static_cast<std::uint8_t>(i), value));
  }
  frames.push_back(frameOf(Bitmap{}, kClosingMark, value));
  return frames;
}

std::vector<Bytes> drawFrames(const std::array<std::uint8_t, 32>& bitmap, int row, std::uint8_t value) {
  if (row == 4) return {frameOf(Bitmap{}, kClosingMark, value)};
  const std::array<Bitmap, 2> parts = halves(bitmap);
  // Row 3, for example, gives blocks 6 and 7.
  const auto block = static_cast<std::uint8_t>(2 * row);
  return {frameOf(parts[0], block, value), frameOf(parts[1], static_cast<std::uint8_t>(block + 1), value)};
}

int transfer(commands::PanelLine& line, std::uint8_t command, const std::vector<Bytes>& frames,
             const Pause& pause, std::string& result) {
  result.clear();
  const ReplyWait wait{kFirstByteMs, kReplyArea};
  const frames::ReplyRule rule = frames::ReplyRule::setting();
  bool accepted = false;
  bool unanswered = false;
  // Each pass starts again from the first frame with both flags reset, so only the last pass
  // decides the result. All six passes run even after one succeeds, each followed by a pause.
  for (int pass = 0; pass < kPasses; ++pass) {
    accepted = false;
    unanswered = false;
    std::size_t next = 0;
    int sends = 0;
    while (next < frames.size()) {
      const Exchanged exchanged = line.exchange(command, frames[next], rule, wait);
      ++sends;
      const std::size_t length = exchanged.reply.size();
      // An empty reply is not caught here; it goes on to `exchanged.code()`.
      if (length >= 1 && length < wire::kShortestReply) return 'W';
      const int code = exchanged.code();
      if (code == 'S') {
        ++next;
        sends = 0;
        continue;
      }
      // `sends` counts sends of the current frame only and restarts at each accepted frame. The
      // third rejection or refusal ends the pass.
      if ((code == wire::kRejected || code == wire::kRefused) && sends < kSendsPerFrame) continue;
      // Any other code ends the pass; `unanswered` keeps whether this last exchange drew an
      // answer.
      unanswered = !exchanged.answered();
      break;
    }
    // An empty frame list counts as accepted.
    accepted = next == frames.size();
    pause(kPauseAfterPassMs);
  }
  if (accepted) {
    result = text::hex(wire::kAccepted);
    return 'S';
  }
  return unanswered ? 'R' : 'W';
}

std::optional<Bytes> readFile(const char* path, std::size_t most) {
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // `most` bytes are allocated first (958512 for a font) and cut to what was read. A short file
  // sets eof and fail but not bad, so it is kept.
  Bytes bytes(most);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<Bytes> lineOneRequest(const char* text) {
  if (text == nullptr) return std::nullopt;
  Bytes request;
  // An empty string is refused, since its first byte is the terminator.
  if (text[0] == '0') request.push_back(kTextCommand);
  else if (text[0] == '1') request.push_back(kLineOneCommand);
  else return std::nullopt;
  constexpr std::size_t kWidth = 20;
  // strnlen stops at 21, so at most 21 bytes after the flag are read. For example, "1HELLO" gives
  // C4, "HELLO" and 15 spaces, 21 bytes in all.
  const std::size_t length = strnlen(text + 1, kWidth + 1);
  if (length > kWidth) return std::nullopt;
  request.insert(request.end(), text + 1, text + 1 + length);
  request.resize(1 + kWidth, ' ');
  return request;
}

std::optional<std::vector<Bytes>> fontTextFrames(const char* text, const char* indexFile, const char* fontFile,
                                                 std::optional<std::uint8_t> value) {
  if (text == nullptr) return std::nullopt;
  const std::optional<Bytes> index = readFile(indexFile, kMostIndexBytes);
  if (!index) return std::nullopt;
  const std::optional<Bytes> font = readFile(fontFile, kMostFontBytes);
  if (!font) return std::nullopt;
  const std::optional<std::vector<Bitmap>> bitmaps = textBitmaps(text, *index, *font);
  if (!bitmaps) return std::nullopt;
  return counterFrames(*bitmaps, value);
}

std::optional<std::vector<Bytes>> drawnRowFrames(const char* value, const char* row, const char* bitmap) {
  const std::optional<unsigned> number = forms::decimalAtMost(value, 2, 35);
  // Only the first character of `row` is checked; anything after it is ignored.
  if (!number || row == nullptr || row[0] < '0' || row[0] > '4' || bitmap == nullptr) return std::nullopt;
  std::array<std::uint8_t, 32> bytes{};
  // All 64 digits are parsed even for row 4, whose closing frame uses none of them.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::optional<std::uint8_t> byte = forms::hexPair(bitmap + 2 * i);
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  return drawFrames(bytes, row[0] - '0', static_cast<std::uint8_t>(*number));
}

}  // namespace acpanel::display
