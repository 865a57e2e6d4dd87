// Glyphs from a Unifont .hex file: one line per character, "XXXX:" and 32
// hex digits (8 x 16 dots) or 64 (16 x 16), a row after the other, the
// leftmost dot in the high bit. The file is read once per process and path;
// a glyph is decoded from its line when first asked for.
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "zxfont/black_box.h"
#include "zxfont/glyph_source.h"

namespace velmora::zxfont {
namespace {

constexpr int kRows = 16;
constexpr int kBaselineRow = 14;  // rows 0-13 stand above the baseline

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The file's lines by character code.
class HexTable {
 public:
  explicit HexTable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the glyph file " + path);
    std::ostringstream content;
    content << file.rdbuf();
    text_ = content.str();
    std::string_view rest(text_);
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      index(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }

  std::optional<std::string_view> digits(char32_t code) const {
    const auto it = lines_.find(code);
    if (it == lines_.end()) return std::nullopt;
    return it->second;
  }

 private:
  void index(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 8) return;
    char32_t code = 0;
    for (char c : line.substr(0, colon)) {
      const int v = hexValue(c);
      if (v < 0) return;
      code = code << 4 | static_cast<char32_t>(v);
    }
    const std::string_view digits = line.substr(colon + 1);
    if (digits.size() != 32 && digits.size() != 64) return;
    lines_.emplace(code, digits);
  }

  std::string text_;
  std::unordered_map<char32_t, std::string_view> lines_;
};

class UnifontHexSource final : public GlyphSource {
 public:
  explicit UnifontHexSource(std::shared_ptr<const HexTable> table) : table_(std::move(table)) {}

  std::optional<Glyph> glyph(char32_t code, CharWidth) override {
    const auto digits = table_->digits(code);
    if (!digits) return std::nullopt;
    const int width = static_cast<int>(digits->size()) / 4;  // 16 rows of 8 or 16 dots
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(width * kRows), 0);
    for (std::size_t i = 0; i < digits->size(); ++i) {
      const int v = hexValue((*digits)[i]);
      if (v < 0) return std::nullopt;
      for (int bit = 0; bit < 4; ++bit) dots[i * 4 + static_cast<std::size_t>(bit)] = (v >> (3 - bit)) & 1;
    }
    return tightGlyph(dots, width, kRows, 0, kBaselineRow, width);
  }

 private:
  std::shared_ptr<const HexTable> table_;
};

std::shared_ptr<const HexTable> tableFor(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const HexTable>> tables;
  const std::lock_guard lock(mutex);
  auto& table = tables[path];
  if (!table) table = std::make_shared<const HexTable>(path);
  return table;
}

}  // namespace

std::shared_ptr<GlyphSource> unifontHexSource(const std::string& path) {
  return std::make_shared<UnifontHexSource>(tableFor(path));
}

}  // namespace velmora::zxfont
