// The serial stand-in's exported calls: the line, then the shared call
// shapes of the fingerprint transports over it.
#include "outside/zxser/serial_state.h"
#include "outside/zxser/zxser.h"
#include "platform/c_exports.h"
#include "zxnet/calls.h"

namespace zx = velmora::zxnet;
using velmora::platform::guarded;
using velmora::zxser::serialState;

namespace {

// The packet line for a call waiting up to `timeoutMs`; null when no line is
// open or the time-out cannot be waited.
zx::PacketLine* lineFor(int32_t timeoutMs) { return timeoutMs > 0 ? serialState().line() : nullptr; }

}  // namespace

// A refused port or number leaves any current line open; otherwise the single process-wide state
// closes it first.
VELMORA_C_EXPORT int32_t ZxSerOpen(int32_t port, int32_t useModem, const char* telephone) {
  return guarded([&] { return serialState().open(port, useModem != 0, velmora::platform::textOf(telephone)); },
                 ZXSER_FAILED);
}

// Closing always answers ZXSER_OK, with a line open or not.
VELMORA_C_EXPORT int32_t ZxSerClose(void) {
  return guarded(
      [] {
        serialState().close();
        return ZXSER_OK;
      },
      ZXSER_OK);
}

// A time-out of 0 or less passes a null line to callSendCommand.
VELMORA_C_EXPORT int32_t ZxSerSendCommand(uint8_t machine, uint8_t command, uint32_t param, uint16_t* status,
                                          uint32_t* value, int32_t timeoutMs) {
  return guarded(
      [&] { return zx::callSendCommand(lineFor(timeoutMs), {machine, command, param}, status, value, timeoutMs); },
      ZXSER_FAILED);
}

VELMORA_C_EXPORT int32_t ZxSerWriteData(const uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command,
                                        uint32_t param, uint16_t* status, uint32_t* value, int32_t timeoutMs,
                                        int32_t blockSize) {
  return guarded(
      [&] {
        // The call's shape bundles the total, the packet header fields, the out-parameters and the
        // block size.
        const zx::AreaCall call{total, {machine, command, param}, status, value, blockSize};
        return zx::callWriteData(lineFor(timeoutMs), buf, call, timeoutMs);
      },
      ZXSER_FAILED);
}

VELMORA_C_EXPORT int32_t ZxSerReadData(uint8_t* buf, uint32_t total, uint8_t machine, uint8_t command,
                                       uint32_t param, uint16_t* status, uint32_t* value, int32_t timeoutMs,
                                       int32_t blockSize) {
  return guarded(
      [&] {
        const zx::AreaCall call{total, {machine, command, param}, status, value, blockSize};
        // Reads share the same process-wide line as every other export, so two callers would share
        // one line.
        return zx::callReadData(lineFor(timeoutMs), buf, call, timeoutMs);
      },
      ZXSER_FAILED);
}

// The wake-up takes the line without any time-out check; the line is null when none is open.
VELMORA_C_EXPORT int32_t ZxSerPowerOn(void) {
  return guarded([] { return zx::callWakeUp(serialState().line()); }, ZXSER_FAILED);
}
