/*
 * Builds terminals 1 to count with values derived from the number: terminal 300 gets ComNo 5,
 * IOType 0 and IP 10.0.1.50.
 */
#include "terminal_rows.h"

std::vector<TerminalRow> terminalRows(int count, std::int32_t model) {
  std::vector<TerminalRow> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({i, "考勤机 " + n, model, i % 8 + 1, 9600, i % 3, "Building " + std::to_string(i / 100) + " 门口",
                    "", "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), "",
                    "Entrance terminal " + n});
  }
  return rows;
}
