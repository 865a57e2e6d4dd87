// Opening and closing the current connection, and the wake-up.
#include "platform/c_exports.h"
#include "zxnet/calls.h"
#include "zxnet/transport_state.h"
#include "zxnet/zxnet.h"

using velmora::platform::guarded;
using velmora::zxnet::transportState;

VELMORA_C_EXPORT int32_t SocketOpen(const char* host, int32_t port) {
  // The open's own result is returned as is; an exception gives ZXNET_FAILED.
  return guarded([&] { return transportState().open(velmora::platform::textOf(host), port); }, ZXNET_FAILED);
}

VELMORA_C_EXPORT int32_t SocketClose(void) {
  // The close always reports ZXNET_OK, even when closing throws.
  return guarded(
      [] {
        transportState().closeCurrent();
        return ZXNET_OK;
      },
      ZXNET_OK);
}

VELMORA_C_EXPORT int32_t SocketDevicePowerON(void) {
  // With no current line, callWakeUp returns 0.
  return guarded([] { return velmora::zxnet::callWakeUp(transportState().currentLine()); }, ZXNET_FAILED);
}
