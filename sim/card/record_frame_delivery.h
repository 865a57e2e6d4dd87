// How a record or data frame of a download leaves the terminal: as it is,
// behind stray bytes, or one byte at a time, as the armed faults say.
#pragma once

#include "sim/card/faults.h"
#include "sim/core/bytes.h"
#include "sim/core/line_output.h"

namespace velsim {

// Bytes that begin no frame of either generation.
inline const Bytes kStrayBytes{0x5A, 0xA5, 0x00, 0xFF, 0x13, 0x37, 0x5A};

// Adds `frame` to `out` after what is already there, a gap later when the
// frame does not come on its own.
void deliver_record_frame(Faults& faults, ByteView frame, LineOutput& out);

}  // namespace velsim
