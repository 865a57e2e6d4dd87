// termctl's staff list reader (CSV rows for rosters) on any file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "cli/roster_file.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = velfuzz::scratchFolder() + "staff.csv";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  std::string error;
  termctl::readStaffList(path, error);
  return 0;
}
