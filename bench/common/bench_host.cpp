/*
 * Parses a benchmark's command line, ends the program with a named message on failure and sets up
 * a scratch home folder for the library. The name fail() prints is set by ScratchHome's
 * constructor, so a failure before that prints "bench".
 */
#include "bench/common/bench_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "sim/core/diagnostics.h"

namespace velmora::bench {

namespace {

std::string& programName() {
  static std::string name = "bench";
  return name;
}

}  // namespace

Arguments parseArguments(int argc, char** argv, std::size_t defaultCount) {
  Arguments arguments;
  // strtoul gives 0 for a count that is not a number.
  arguments.count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : defaultCount;
  arguments.runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  // A third argument of "pty" turns TCP off and "tcp" turns the paced line off; any other value
  // leaves both lines on.
  const std::string only = argc > 3 ? argv[3] : "";
  arguments.pty = only != "tcp";
  arguments.tcp = only != "pty";
  return arguments;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", programName().c_str(), what.c_str());
  std::exit(1);
}

ScratchHome::ScratchHome(const char* program) {
  programName() = program;
  velsim::set_notes_enabled(false);
  // The pid in the folder name keeps two benchmarks that run at once in separate folders.
  const auto folder = std::filesystem::temp_directory_path() / (std::string(program) + "_" + std::to_string(::getpid()));
  path_ = folder.string() + "/";
  std::filesystem::create_directories(path_);
  ::setenv("VELMORA_HOME", path_.c_str(), 1);
}

ScratchHome::~ScratchHome() { std::filesystem::remove_all(path_); }

}  // namespace velmora::bench
