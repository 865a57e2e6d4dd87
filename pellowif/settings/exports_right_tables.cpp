// Exports of the "CN" right tables and clock state: PW_CN_OK, PW_CN_FAILED
// when the exchange fails, PW_CN_REFUSED with nothing sent.
#include "pellowif/exchange.h"
#include "pellowif/settings/right_tables.h"
#include "pellowif/settings/setting_exports.h"
#include "pellowif/settings/setting_replies.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

// An empty command returns PW_CN_REFUSED without going on line. Otherwise cnResult maps the
// acknowledgement, and onLine falls back to PW_CN_FAILED.
int sendCn(int handle, const std::optional<std::string>& command) {
  if (!command) return PW_CN_REFUSED;
  return onLine(handle, int{PW_CN_FAILED}, [&](PortSlot& slot) { return cnResult(sendOk(slot, command)); });
}

}  // namespace

PW_EXPORT int SetTimerAndRight(int handle, int type, const char* text) {
  return sendCn(handle, right_tables::setCommand(type, textOf(text)));
}

PW_EXPORT int ReadTimerAndRight(int handle, int type, const char* text, char* out) {
  const auto command = right_tables::readCommand(type, textOf(text));
  // A null output is refused like a bad command, with nothing sent.
  if (!command || out == nullptr) return PW_CN_REFUSED;
  return onLine(handle, int{PW_CN_FAILED}, [&](PortSlot& slot) {
    // The reply is copied to `out` as received.
    return cnResult(textInto(out, query(slot, command), asReceived));
  });
}

PW_EXPORT int DelTimerAndRight(int handle, int type, const char* text) {
  return sendCn(handle, right_tables::deleteCommand(type, textOf(text)));
}

PW_EXPORT int RealSetClockState(int handle, int id, int kind, const char* text) {
  return sendCn(handle, right_tables::stateCommand(id, kind, textOf(text)));
}

PW_EXPORT int RealReadClockState(int handle, int id, char* out) {
  // checkedId gives the id text that follows "CNGB". A refused id or a null output returns
  // PW_CN_REFUSED.
  const auto four = exchange::checkedId(id);
  if (!four || out == nullptr) return PW_CN_REFUSED;
  return onLine(handle, int{PW_CN_FAILED}, [&](PortSlot& slot) {
    // The state query waits with portTimeout, and its reply is decoded by replies::clockState.
    return cnResult(textInto(out, query(slot, "CNGB" + *four, portTimeout()), replies::clockState));
  });
}
