// The host side of a benchmark that drives the clock library: its command
// line, a way out that names the program, and a scratch home folder where
// the library keeps its files.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::bench {

// PROGRAM [COUNT [RUNS [pty|tcp]]]: how many items each run moves (the
// benchmark's default when left out), how many runs (at least 1, 3 when left
// out) and on which lines (both when left out).
struct Arguments {
  std::size_t count = 0;
  int runs = 3;
  bool pty = true;
  bool tcp = true;
};
Arguments parseArguments(int argc, char** argv, std::size_t defaultCount);

// Prints "<program>: <what>" on stderr and ends the program with status 1.
[[noreturn]] void fail(const std::string& what);

// Names the program for fail(), turns the simulator's notes off and makes
// <temp>/<program>_<pid>/ the library's home folder (VELMORA_HOME); the
// folder goes with this object.
class ScratchHome {
 public:
  explicit ScratchHome(const char* program);
  ~ScratchHome();
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  // The folder, ending in '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace velmora::bench
