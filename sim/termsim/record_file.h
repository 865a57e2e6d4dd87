// The punches of --record-file, read once for whichever family stores them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/card/punches.h"

namespace velsim::termsim {

// The entries of the file; none when no file was named. Throws
// std::runtime_error when it cannot be read, RecordFileError for a mistake in it.
std::vector<RecordFileEntry> record_file_entries(const std::optional<std::string>& file);

}  // namespace velsim::termsim
