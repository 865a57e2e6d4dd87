// Commands and data areas on the current connection.
#include "platform/c_exports.h"
#include "zxnet/calls.h"
#include "zxnet/transport_state.h"
#include "zxnet/zxnet.h"

namespace zx = velmora::zxnet;
using velmora::platform::guarded;

VELMORA_C_EXPORT int32_t SocketSendCommand(uint8_t machine, uint8_t command, uint32_t param, uint16_t* status,
                                           uint32_t* value, int32_t timeoutMs) {
  // An exception anywhere in the call is turned into ZXNET_FAILED instead of crossing the C
  // boundary.
  return guarded(
      [&] {
        // The brace list fills Command in member order: machine, code, param.
        return zx::callSendCommand(zx::transportState().currentLine(), {machine, command, param}, status, value,
                                   zx::kReplyWaitMs);
      },
      ZXNET_FAILED);
}

VELMORA_C_EXPORT int32_t SocketReadData(uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command,
                                        uint32_t param, uint16_t* status, uint32_t* value, int32_t timeoutMs,
                                        int32_t blockSize) {
  return guarded(
      [&] {
        // The initializer follows AreaCall's member order: total, command, status, value,
        // blockSize. Reordering the struct would silently misassign these values.
        const zx::AreaCall call{total, {machine, command, param}, status, value, blockSize};
        // currentLine() may be null when no link is open, and callReadData then returns 0 without
        // touching buf.
        return zx::callReadData(zx::transportState().currentLine(), buf, call, zx::kReplyWaitMs);
      },
      ZXNET_FAILED);
}

VELMORA_C_EXPORT int32_t SocketWriteData(const uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command,
                                         uint32_t param, uint16_t* status, uint32_t* value, int32_t timeoutMs,
                                         int32_t blockSize) {
  return guarded(
      [&] {
        const zx::AreaCall call{total, {machine, command, param}, status, value, blockSize};
        // The block size is checked against the write maximum, which may differ from the read one.
        return zx::callWriteData(zx::transportState().currentLine(), buf, call, zx::kReplyWaitMs);
      },
      ZXNET_FAILED);
}

VELMORA_C_EXPORT int32_t SocketReadDataOnline(uint8_t* buf, uint32_t length, uint8_t machine, uint16_t* status,
                                              uint32_t* value, int32_t timeoutMs) {
  return guarded(
      [&] {
        // Nothing is sent first: this takes one reply already arriving, for the current line's
        // machine.
        return zx::callReadOnline(zx::transportState().currentLine(), buf, length, status, value, zx::kReplyWaitMs);
      },
      ZXNET_FAILED);
}
