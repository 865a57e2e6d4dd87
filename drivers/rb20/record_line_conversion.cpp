/*
 * Turns one library record line into a driver line. The line is trimmed, right-aligned to 25
 * characters with its blanks made '0', and its two-digit machine text at column 23 is split into a
 * machine number and an in/out digit.
 */
#include "drivers/rb20/record_line_conversion.h"

#include <algorithm>
#include <cctype>

namespace velmora::drivers::rb20 {

namespace {

constexpr std::size_t kLibraryLineLength = 25;
constexpr std::size_t kMachineTextAt = 23;
constexpr int kFlagStep = 30;

std::string trimmed(const std::string& text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Right-aligned in 25 characters, every blank then a '0'.
std::string padded(std::string line) {
  if (line.size() == kLibraryLineLength) return line;
  if (line.size() < kLibraryLineLength) line.insert(0, kLibraryLineLength - line.size(), ' ');
  std::replace(line.begin(), line.end(), ' ', '0');
  return line;
}

int machineText(const std::string& line) {
  int v = 0;
  for (std::size_t i = kMachineTextAt; i < kMachineTextAt + 2 && i < line.size(); ++i) {
    // A non-digit in the machine text makes v 0, so the line is treated as having no flag.
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
    v = v * 10 + (line[i] - '0');
  }
  return v;
}

}  // namespace

std::string toDriverLine(const std::string& libraryLine) {
  const std::string line = padded(trimmed(libraryLine));
  const int v = machineText(line);
  // Below 30 the line keeps its machine text and gets "0" appended. For v = 31, the machine is 1
  // and 31 / 30 = 1 is odd, giving '2'. For v = 61, the machine is 1 and 61 / 30 = 2 is even,
  // giving '1'.
  if (v < kFlagStep) return line + "0";
  const int machine = v % kFlagStep;
  const char inOut = (v / kFlagStep) % 2 == 1 ? '2' : '1';
  std::string out = line.substr(0, kMachineTextAt);
  out += static_cast<char>('0' + machine / 10);
  out += static_cast<char>('0' + machine % 10);
  out += inOut;
  return out;
}

}  // namespace velmora::drivers::rb20
