// Small hand-made templates of each format (unscrambled), file helpers and
// tplconv run as a child process.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "controls/shared/fingerprint_blocks.h"

namespace tplconv_test {

using Bytes = std::vector<std::uint8_t>;

struct Minutia {
  std::uint8_t x, y, direction, type;
};

// Where a format keeps a record's fields, from the record's start.
struct RecordLayout {
  std::size_t count;      // number of minutiae
  std::size_t core;       // core x, y, direction
  std::size_t minutiae;   // 58 entries of 4 bytes
  std::size_t firstPair;  // first indices of pairs 0-9; second indices follow
};
inline constexpr RecordLayout kArmLayout {11, 12, 16, 252};
inline constexpr RecordLayout kShLayout {248, 11, 15, 252};

inline const std::vector<Minutia>& triangle() {
  static const std::vector<Minutia> m {{40, 50, 3, 1}, {200, 60, 10, 2}, {120, 210, 20, 1}};
  return m;
}

// A template of `size` bytes: byte 0 is 1, every other byte a recognisable
// filler, and at each record start the marker, the minutiae by `layout`,
// a core, and pairs (0, 1), (1, 2) then (0, 0).
inline Bytes makeTemplate(std::size_t size, std::uint8_t marker, std::initializer_list<std::size_t> records,
                          const RecordLayout& layout, const std::vector<Minutia>& minutiae = triangle()) {
  Bytes t(size);
  for (std::size_t i = 0; i < size; ++i) t[i] = static_cast<std::uint8_t>(i * 7 + 3);
  t[0] = 1;
  for (std::size_t r : records) {
    t[r] = marker;
    for (std::size_t k = 0; k < 58 * 4; ++k) t[r + layout.minutiae + k] = 0;
    for (std::size_t k = 0; k < minutiae.size(); ++k) {
      const Minutia& m = minutiae[k];
      const std::size_t at = r + layout.minutiae + 4 * k;
      t[at] = m.x;
      t[at + 1] = m.y;
      t[at + 2] = m.direction;
      t[at + 3] = m.type;
    }
    t[r + layout.count] = static_cast<std::uint8_t>(minutiae.size());
    t[r + layout.core] = 110;
    t[r + layout.core + 1] = 120;
    t[r + layout.core + 2] = 64;
    for (std::size_t k = 0; k < 20; ++k) t[r + layout.firstPair + k] = 0;
    t[r + layout.firstPair + 0] = 0;
    t[r + layout.firstPair + 10] = 1;
    t[r + layout.firstPair + 1] = 1;
    t[r + layout.firstPair + 11] = 2;
  }
  return t;
}

inline Bytes shTemplate() { return makeTemplate(1836, 0x20, {8, 410}, kShLayout); }
inline Bytes armTemplate() { return makeTemplate(1412, 0x21, {8, 408}, kArmLayout); }
inline Bytes arTemplate() { return makeTemplate(1012, 0x30, {8}, kArmLayout); }
inline Bytes sh3Template() { return makeTemplate(884, 0x23, {8}, kShLayout); }
inline Bytes krn7Template() { return makeTemplate(1932, 0x56, {32, 432}, kShLayout); }

// `n` bytes of `t` from `from`.
inline Bytes slice(const Bytes& t, std::size_t from, std::size_t n) {
  return Bytes(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// Scrambled over its whole length, as it crosses the interface.
inline Bytes scrambled(Bytes t) {
  velmora::controls::scrambleTemplate(t);
  return t;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The file's bytes, or nothing when it does not exist.
inline std::optional<Bytes> readFile(const std::string& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
  int status = -1;
  std::string output;
};

// Runs `tplconv ARGS`; the output is standard output and error together,
// or standard output alone.
inline Outcome runTplconv(const std::string& args, bool stdoutOnly = false) {
  const std::string command = std::string(TPLCONV_PATH) + " " + args + (stdoutOnly ? " 2>/dev/null" : " 2>&1");
  Outcome r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) r.output += buf;
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace tplconv_test
