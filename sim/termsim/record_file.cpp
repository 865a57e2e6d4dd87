/*
 * Opens the named record file and parses it; no name gives no entries, and an unopenable file
 * throws.
 */
#include "sim/termsim/record_file.h"

#include <fstream>
#include <stdexcept>

namespace velsim::termsim {

std::vector<RecordFileEntry> record_file_entries(const std::optional<std::string>& file) {
  if (!file) return {};
  std::ifstream in(*file);
  if (!in) throw std::runtime_error("cannot read record file " + *file);
  return read_record_file(in);
}

}  // namespace velsim::termsim
