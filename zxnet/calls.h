// The calls both fingerprint transports export (the network one and the
// serial stand-in), over whatever packet line is current: every argument is
// checked before a byte is sent, and the out-parameters are written only
// when the terminal answered. Results: 1 answered (accepted or refused), 0
// refused argument, no line or transport failure.
#pragma once

#include <cstdint>

#include "zxnet/packets.h"

namespace velmora::zxnet {

// One call's arguments in the shape of the exports. `line` may be null (no
// current link): the call then answers 0.
struct AreaCall {
  std::uint32_t total = 0;
  Command command;
  std::uint16_t* status = nullptr;
  std::uint32_t* value = nullptr;  // may be null
  std::int32_t blockSize = 0;
};

std::int32_t callSendCommand(PacketLine* line, const Command& command, std::uint16_t* status, std::uint32_t* value,
                             int waitMs);
std::int32_t callReadData(PacketLine* line, std::uint8_t* buf, const AreaCall& call, int waitMs);
std::int32_t callWriteData(PacketLine* line, const std::uint8_t* buf, const AreaCall& call, int waitMs);
// One reply of `length` data bytes, taken without sending anything.
std::int32_t callReadOnline(PacketLine* line, std::uint8_t* buf, std::uint32_t length, std::uint16_t* status,
                            std::uint32_t* value, int waitMs);
// One record pushed by `machine` (a line with a push queue), queued or
// arriving within `waitMs`, without sending anything: its record bytes into
// the `length` bytes of `buf` (1 to the largest read block; bytes past the
// record are zero), the pushed mark into *status and the push's sequence
// number into *value when they are given.
std::int32_t callReadPushed(PacketLine* line, std::uint8_t machine, std::uint8_t* buf, std::uint32_t length,
                            std::uint16_t* status, std::uint32_t* value, int waitMs);
std::int32_t callWakeUp(PacketLine* line);

// True for a block size the buffer can carry in that direction and an area
// whose blocks can all be numbered.
bool readBlockFits(std::uint32_t total, std::int32_t blockSize);
bool writeBlockFits(std::uint32_t total, std::int32_t blockSize);

}  // namespace velmora::zxnet
