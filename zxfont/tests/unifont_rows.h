// The dots of one character as unifont.hex spells them, read here without
// the renderer's parser, and the cell a placement makes of them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "zxfont/glyph_cell.h"

inline constexpr const char* kUnifontHex = "/usr/share/unifont/unifont.hex";

struct FontRows {
  int width = 0;                     // 8 or 16
  std::vector<std::vector<bool>> dots;  // 16 rows of width dots
};

// The line "XXXX:digits" of `code` (4 upper-case hex digits).
inline FontRows unifontRows(const std::string& code) {
  std::ifstream file(kUnifontHex);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(code + ":", 0) != 0) continue;
    const std::string digits = line.substr(code.size() + 1);
    FontRows rows;
    rows.width = static_cast<int>(digits.size()) / 4;
    const int perRow = rows.width / 4;
    for (int y = 0; y < 16; ++y) {
      std::vector<bool> row;
      for (int d = 0; d < perRow; ++d) {
        const int v = std::stoi(digits.substr(static_cast<std::size_t>(y * perRow + d), 1), nullptr, 16);
        for (int bit = 3; bit >= 0; --bit) row.push_back((v >> bit) & 1);
      }
      rows.dots.push_back(row);
    }
    return rows;
  }
  ADD_FAILURE() << "no line for " << code << " in " << kUnifontHex;
  return {};
}

// The cell `columns` wide that shows the font's set dots with the top-left
// of their tight box at (`column`, `row`).
inline std::vector<velmora::zxfont::DotColumn> placedCell(const FontRows& font, int row, int column, int columns) {
  int x0 = font.width, y0 = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < font.width; ++x)
      if (font.dots[y][x]) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
      }
  std::vector<velmora::zxfont::DotColumn> cell(static_cast<std::size_t>(columns), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < font.width; ++x) {
      const int cx = x - x0 + column, cy = y - y0 + row;
      if (font.dots[y][x] && cx < columns && cy >= 0 && cy < 16)
        cell[static_cast<std::size_t>(cx)] |= static_cast<velmora::zxfont::DotColumn>(1u << cy);
    }
  return cell;
}
