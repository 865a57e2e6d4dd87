#include "bench/download/protocol_floor.h"

#include <algorithm>

#include "termlink/exchange.h"
#include "termlink/handshake.h"
#include "termlink/old_exchange.h"
#include "termlink/wire_constants.h"

namespace velmora::bench {

namespace {

constexpr std::size_t kWake = termlink::wire::kWakeFrameSize;
constexpr std::size_t kSingle = 1;        // wake-up answer, 0x06, 0x15
constexpr std::size_t kCommand = 10;      // new-type command frame without payload
constexpr std::size_t kStatus = 9;        // status reply, acknowledgement
constexpr std::size_t kCountFrame = 14;
constexpr std::size_t kRecordFrame = 22;
constexpr std::size_t kEndFrame = 12;
constexpr std::size_t kOldFrameOverhead = 6;
constexpr std::size_t kOldCountFrame = kOldFrameOverhead + 2;
constexpr std::size_t kOldEndFrame = kOldFrameOverhead + 12;

}  // namespace

ProtocolFloor newTypeDownloadFloor(std::size_t records, unsigned baud) {
  ProtocolFloor floor(baud);
  floor.pause(termlink::kWakePauseMs, kWake + kSingle);  // handshake
  floor.wire(kCommand + kStatus + kCountFrame);          // start, status, count
  floor.pause(termlink::kStatusPauseMs);                 // before the count frame's acknowledgement
  floor.wire(kStatus);
  floor.wire(records * (kRecordFrame + kStatus));        // each record and its acknowledgement
  floor.wire(kEndFrame + kStatus);
  floor.pause(termlink::kStatusPauseMs);                 // before the link closes
  return floor;
}

ProtocolFloor oldTypeDownloadFloor(std::size_t records, std::size_t recordSize, std::size_t recordsPerFrame,
                                   unsigned baud) {
  const int step = termlink::kOldStepPauseMs;
  ProtocolFloor floor(baud);
  floor.pause(step, kWake + kSingle);  // handshake
  floor.wire(kWake);                   // the probe again
  floor.pause(step, kWake + kSingle);  // wake-up with command 1
  floor.pause(step, kSingle + kOldCountFrame);
  for (std::size_t sent = 0; sent < records; sent += recordsPerFrame) {
    const std::size_t inFrame = std::min(recordsPerFrame, records - sent);
    floor.pause(step, kSingle + kOldFrameOverhead + inFrame * recordSize);  // 0x06, then the frame
  }
  floor.pause(step, kSingle + kOldEndFrame);
  floor.wire(kSingle);  // the final 0x06 or 0x15
  return floor;
}

}  // namespace velmora::bench
