// Exports for diagnostics, library-wide settings and the host's hooks.
#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/hooks.h"
#include "pellowif/library_state.h"
#include "pellowif/out_text.h"
#include "pellowif/slot_table.h"
#include "pellowif/wire.h"
#include "platform/clock.h"

using namespace pellowif;

namespace {

constexpr double kLibraryVersion = 3.0;

}  // namespace

// The pointer refers to the current slot's string, so it stays valid only until that string is
// next modified.
PW_EXPORT const char* GetRecentSendCommand(void) { return currentSlot().lastCommand.c_str(); }

PW_EXPORT const char* GetRecentReceiveData(void) { return currentSlot().received.c_str(); }

PW_EXPORT int GetRecentErrCode(void) { return currentSlot().recentError; }

PW_EXPORT int GetPortRecentErrCode(int port) {
  // Looks up the slot by port number, not by handle, and gives 0 when no slot exists there.
  const PortSlot* slot = slotAt(port);
  return slot != nullptr ? slot->recentError : 0;
}

PW_EXPORT int GetLastErrCode(void) { return lib().settings.lastError; }

PW_EXPORT BOOL SetLastErrCode(int code) {
  lib().settings.lastError = code;
  return 1;
}

PW_EXPORT double GetDLLVersion(void) { return kLibraryVersion; }

PW_EXPORT BOOL GetDLLTimeString(char* out) {
  return guarded([=] {
    copyOut(out, velmora::platform::formatLocalNow("%Y-%m-%d %H:%M:%S"));
    return 1;
  }, 0);
}

PW_EXPORT BOOL GetCmdVerify(void) { return currentSlot().cmdVerify ? 1 : 0; }

PW_EXPORT BOOL SetCmdVerify(BOOL flag) {
  // Sets both the current slot's flag and the library default. GetCmdVerify reads the slot's copy.
  currentSlot().cmdVerify = flag != 0;
  lib().settings.cmdVerify = flag != 0;
  return 1;
}

PW_EXPORT BOOL SetPortTimeOut(int ms) {
  if (ms < 0) return 0;
  lib().settings.portTimeoutMs = ms;
  return 1;
}

PW_EXPORT BOOL GetPortTimeOut(int* ms) {
  if (ms == nullptr) return 0;
  *ms = lib().settings.portTimeoutMs;
  return 1;
}

PW_EXPORT BOOL SetPortRWCardTimeOut(int handle, int ms) {
  if (ms < 0) return 0;
  return onSettings(handle, BOOL{0}, [=](PortSlot& slot) {
    // The timeout is stored library-wide even when no clock is told of it.
    lib().settings.cardTimeoutMs = ms;
    // Only an open slot whose version order is 2 and whose version is at least 1.3 is sent "CIR".
    if (!slot.isOpen() || clock_model::versionOrder(slot, true) != 2 || slot.version < 1.3) return true;
    // The timeout goes in 256 ms units as two upper-case hex digits. For example, 1000 ms gives
    // 1000/256 = 3, so the command is "CIR03". From 65536 ms the quotient needs three digits and
    // the call fails.
    const auto digits = hex::upper(ms / 256, 2);
    return digits && exchange::waitOk(slot, "CIR" + *digits, wire::kCommandTimeoutMs);
  });
}

PW_EXPORT BOOL ERAsyncSelect(int handle, PW_EVENT_HOOK hook, void* context, int event) {
  // The event number indexes the slot's notifications array, so it is checked against
  // PW_EVENT_COUNT first. A later call for the same event replaces the earlier hook and context.
  if (event < 0 || event >= PW_EVENT_COUNT) return 0;
  return onSettings(handle, BOOL{0}, [=](PortSlot& slot) {
    slot.notifications[static_cast<std::size_t>(event)] = {hook, context};
    return true;
  });
}

PW_EXPORT BOOL SetProgressHook(PW_PROGRESS_OPEN open, PW_PROGRESS_STEP step, PW_PROGRESS_CLOSE close, void* context) {
  hooks::setProgress(open, step, close, context);
  return 1;
}

PW_EXPORT BOOL SetMessageHook(PW_MESSAGE message, void* context) {
  hooks::setMessage(message, context);
  return 1;
}
