// Block frames: what a clock sends for "CA2" and "CA3". A count byte n,
// n stored records of 16 bytes and the 8-bit sum of every byte before; a
// block without records is the two bytes 00 00.
#pragma once

#include <vector>

#include "sim/clock/attendance_record.h"
#include "sim/core/bytes.h"

namespace velsim::clocks {

Bytes block_frame(const std::vector<RecordBytes>& records);

}  // namespace velsim::clocks
