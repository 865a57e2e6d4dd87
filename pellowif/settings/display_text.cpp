/*
 * Shapes text for the clock's 16-byte display: centred message fields and notice lines, each
 * hex-encoded with hex::ofText. noticeCommands runs the text through the optional word wrap and
 * noticeLines, then numbers the padded lines into "CHF" commands and adds the trailer to the last
 * one.
 */
#include "pellowif/settings/display_text.h"

#include "pellowif/hex.h"

namespace pellowif::settings::display_text {

namespace {

constexpr std::string_view kNoticeCommand = "CHF";
constexpr int kLastLineNumber = 0xFF;
constexpr std::string_view kTrailerMark = "00";

bool isBreak(char c) { return c == ' ' || c == '\t' || c == '-'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// One source line word-wrapped: breaks after a space, tab or hyphen that
// keep a piece within 16 columns; the blank at a break is dropped.
void wrapLine(std::string_view line, std::string& out) {
  while (line.size() > kWidth) {
    std::size_t cut = 0;
    // Scans up to index 16 so that a blank right after 16 columns still counts, since it is
    // trimmed from the piece; a hyphen counts only below 16 because it stays on its piece. The
    // last break found wins.
    for (std::size_t i = 0; i < kWidth + 1 && i < line.size(); ++i) {
      if (isBreak(line[i]) && (line[i] != '-' || i < kWidth)) cut = i + 1;
    }
    if (cut == 0) break;  // no break: the line is cut at 16 later
    std::string_view piece = line.substr(0, cut);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    out.append(piece);
    out += "\r\n";
    line.remove_prefix(cut);
  }
  out.append(line);
}

std::string wrapped(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  // Running while start equals the size lets a text that ends in a line end pass its empty last
  // line. Each line-end character is copied back singly, so "\r\n" yields an empty line between
  // them, which noticeLines skips.
  while (start <= text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    const auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    wrapLine(line, out);
    if (end == std::string_view::npos) break;
    out += text[end];
    start = end + 1;
  }
  return out;
}

std::string padded(std::string line) {
  // Lines built by noticeLines are at most 16 bytes, so resize only pads with spaces.
  line.resize(kWidth, ' ');
  return line;
}

}  // namespace

bool isLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

std::string centred(std::string_view text) {
  std::string out(text);
  // An even length keeps both sides equal, so one-byte sides reach exactly 16.
  if (out.size() % 2 != 0) out += ' ';
  while (out.size() < kWidth) {
    // Only the first byte decides the side width. A lead-byte text grows by 4 per round and can
    // pass 16, and then the resize below cuts the right end, e.g. 14 bytes grow to 18 and are cut
    // to 16.
    const bool wide = !out.empty() && isLeadByte(out.front());
    const std::string side(wide ? 2 : 1, ' ');
    out = side + out + side;
  }
  out.resize(kWidth);
  return out;
}

std::string field(std::string_view text) { return hex::ofText(centred(text)); }

std::vector<std::string> noticeLines(std::string_view text, bool wrap) {
  const std::string source = wrap ? wrapped(text) : std::string(text);
  std::vector<std::string> lines;
  std::string line;
  bool full = false;  // without wrap: the rest of this line is left out
  auto finish = [&] {
    if (!line.empty()) lines.push_back(padded(line));
    line.clear();
    full = false;
  };
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (isLineEnd(c)) {
      finish();
      continue;
    }
    if (full) continue;
    // A lead byte takes its trail byte along, so a double-byte character is never split; a lead
    // byte that is the last byte of the source counts as one.
    const std::size_t width = isLeadByte(c) && i + 1 < source.size() ? 2 : 1;
    // With wrap, a character that would pass 16 starts a new line, so 15 bytes and then a
    // double-byte character move that character whole to the next line. Without wrap, the rest of
    // the source line is skipped until the next line end.
    if (line.size() + width > kWidth) {
      if (!wrap) {
        full = true;
        continue;
      }
      finish();
    }
    line.append(source, i, width);
    i += width - 1;
  }
  finish();
  return lines;
}

std::optional<std::vector<std::string>> noticeCommands(std::string_view text, int value, bool wrap) {
  if (trimmed(text).empty()) {
    // The clearing line carries no value.
    const std::string clearing = std::string(kNoticeCommand) + "01" + hex::ofText(std::string(kWidth, ' '));
    return std::vector<std::string>{clearing, clearing};
  }
  // The value is checked before any line is built; one that does not fit two decimal digits makes
  // the whole notice nothing.
  const auto trailer = hex::decimal(value, 2);
  if (!trailer) return std::nullopt;
  const auto lines = noticeLines(text, wrap);
  // Line numbers go in one hex byte starting at 01, so at most 255 lines fit.
  if (lines.empty() || lines.size() > kLastLineNumber) return std::nullopt;
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    commands.push_back(std::string(kNoticeCommand) + hex::byte(static_cast<std::uint8_t>(i + 1)) + hex::ofText(lines[i]));
  }
  // Example: two lines and value 5 give "CHF01" and its 32 digits, then "CHF02", its 32 digits and
  // "0005".
  commands.back() += std::string(kTrailerMark) + *trailer;
  return commands;
}

}  // namespace pellowif::settings::display_text
