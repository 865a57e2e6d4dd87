// Exports through which a caller sends its own commands.
#include <cstring>

#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/out_text.h"

using namespace pellowif;

PW_EXPORT BOOL WriteText(int handle, const char* text, int len) {
  if (text == nullptr || len < 0) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // A len of 0 means the text is zero-terminated and is measured with strlen. Any other length
    // is sent exactly as given, including embedded zero bytes.
    const std::size_t n = len == 0 ? std::strlen(text) : static_cast<std::size_t>(len);
    return line_io::writeText(slot, std::string_view(text, n));
  });
}

PW_EXPORT BOOL WaitOK(int handle, const char* command, int ms) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return exchange::waitOk(slot, textOf(command), ms); });
}

PW_EXPORT BOOL WriteBack(int handle, const char* command, char* out) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // out is written only when dataQuery accepts the reply. An empty, "ERROR" or "NSPT" reply
    // leaves out untouched.
    const auto reply = exchange::dataQuery(slot, textOf(command), lib().settings.portTimeoutMs);
    if (!reply) return false;
    copyOut(out, *reply);
    return true;
  });
}
