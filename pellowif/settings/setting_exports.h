// What the settings exports share: a command sent with WaitOK, a query
// whose reply is read into the caller's output, and the results of the
// "CN" family.
#pragma once

#include <optional>
#include <string>

#include "pellowif/export.h"
#include "pellowif/out_text.h"
#include "pellowif/settings/command_text.h"
#include "pellowif/settings/setting_exchange.h"

namespace pellowif::settings {

// WaitOK on the command `make(slot)` builds; false with nothing sent when
// it builds none.
template <typename Make>
BOOL sendBuilt(int handle, Make make) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return sendOk(slot, make(slot)); });
}

inline BOOL sendFixed(int handle, const std::optional<std::string>& command) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return sendOk(slot, command); });
}

// A data query whose reply `read` turns into the output: false, with the
// output set to 0 first, when the query fails or the reply does not parse.
template <typename T, typename Read>
BOOL queryInto(int handle, const std::optional<std::string>& command, T* out, Read read,
               int timeoutMs = wire::kCommandTimeoutMs) {
  if (out == nullptr) return 0;
  *out = T{};
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = query(slot, command, timeoutMs);
    if (!reply) return false;
    const auto value = read(*reply);
    if (!value) return false;
    *out = static_cast<T>(*value);
    return true;
  });
}

// A reply copied, or made into text by `read`, into the caller's buffer.
template <typename Read>
bool textInto(char* out, const std::optional<std::string>& reply, Read read) {
  if (!reply) return false;
  const std::optional<std::string> text = read(*reply);
  if (!text) return false;
  copyOut(out, *text);
  return true;
}

// The reply as it came, for textInto.
inline std::optional<std::string> asReceived(const std::string& reply) { return reply; }

inline int cnResult(bool ok) { return ok ? PW_CN_OK : PW_CN_FAILED; }

}  // namespace pellowif::settings
