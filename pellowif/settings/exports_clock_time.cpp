// Exports of the clock's time: read as an automation date or as its text,
// set on the called clock or on every clock of the line.
#include "pellowif/capabilities.h"
#include "pellowif/settings/clock_time.h"
#include "pellowif/settings/setting_exports.h"

using namespace pellowif;
using namespace pellowif::settings;

PW_EXPORT BOOL ReadClockTime(int handle, double* dateTime) {
  if (dateTime == nullptr) return 0;
  *dateTime = 0;
  // *dateTime is zeroed before the line is used, so a failure of the capability check, the query
  // or the parse leaves 0.
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = capabilities::guardedQuery(slot, capabilities::kClockTime, "CD");
    const auto days = reply ? clock_time::parse(*reply) : std::nullopt;
    if (days) *dateTime = *days;
    return days.has_value();
  });
}

PW_EXPORT BOOL ReadClockTimeString(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // The "CD" reply is copied as received, without the "20" that parse would put in front.
    return textInto(out, capabilities::guardedQuery(slot, capabilities::kClockTime, "CD"), asReceived);
  });
}

PW_EXPORT BOOL SetClockTime(int handle, double dateTime) {
  return sendBuilt(handle, [&](PortSlot& slot) {
    // The weekday digit depends on the clock's order, so the text is built only once the slot is
    // held; a date outside years 1..9999 makes the command nothing.
    const auto text = clock_time::text(dateTime, order(slot));
    return text ? std::optional("CD" + *text) : std::nullopt;
  });
}

PW_EXPORT BOOL SetClockTimeString(int handle, const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  // The caller's text goes after "CD" unchecked; only a null or empty text is refused.
  return sendFixed(handle, "CD" + std::string(text));
}

PW_EXPORT BOOL SetPortAllClockTime(int handle, double dateTime) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto text = clock_time::text(dateTime, order(slot));
    // Sent as "CE" with no reply awaited. The weekday digit follows the order of the clock on this
    // handle.
    return sendUnanswered(slot, text ? std::optional("CE" + *text) : std::nullopt);
  });
}
