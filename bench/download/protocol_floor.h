// The least time a record download can take on a serial line (see
// bench/common/protocol_floor.h).
#pragma once

#include <cstddef>

#include "bench/common/protocol_floor.h"

namespace velmora::bench {

// The conversations of a download of `records` records (see the record
// download dialogues of both generations).
ProtocolFloor newTypeDownloadFloor(std::size_t records, unsigned baud);
ProtocolFloor oldTypeDownloadFloor(std::size_t records, std::size_t recordSize, std::size_t recordsPerFrame,
                                   unsigned baud);

}  // namespace velmora::bench
