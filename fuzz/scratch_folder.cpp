#include "fuzz/scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace velfuzz {

namespace {

std::string made() {
  char pattern[] = "/tmp/velfuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  setenv("VELMORA_HOME", pattern, 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
  });
  return std::string(pattern) + "/";
}

}  // namespace

const std::string& scratchFolder() {
  // Never destroyed: the removal at exit still needs it.
  static const auto* folder = new std::string(made());
  return *folder;
}

}  // namespace velfuzz
