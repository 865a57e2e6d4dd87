// The temporary folder of a fuzz target's process: made on first use,
// removed when the process exits, and the host folder (VELMORA_HOME) of the
// code under test.
#pragma once

#include <string>

namespace velfuzz {

// The folder, with a trailing '/'.
const std::string& scratchFolder();

}  // namespace velfuzz
