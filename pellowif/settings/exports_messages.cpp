// Exports of the display messages, the shown message and the notice lines.
#include <algorithm>
#include <cmath>

#include "pellowif/capabilities.h"
#include "pellowif/settings/display_text.h"
#include "pellowif/settings/setting_exports.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

constexpr int kShowMessageBit = 22;
constexpr int kShowMessageOrder = 2;
constexpr int kMostLines = 4;
constexpr double kShownBase = 3;      // seconds shown without steps
constexpr double kShownStep = 0.25;   // seconds per step

// The command prefix is followed by the display field of the text, and sent through sendFixed.
BOOL setMessage(int handle, const char* command, const char* text) {
  return sendFixed(handle, command + display_text::field(textOf(text)));
}

}  // namespace

PW_EXPORT BOOL SetClockNormalMessage(int handle, const char* text) { return setMessage(handle, "CH3", text); }
PW_EXPORT BOOL SetClockWelcomeMessage(int handle, const char* text) { return setMessage(handle, "CH4", text); }
PW_EXPORT BOOL SetFirstWindowDispString(int handle, const char* text) { return setMessage(handle, "CH9", text); }

// The clocks keep these messages write-only.
PW_EXPORT BOOL ReadClockNormalMessage(int, char*) { return 0; }
PW_EXPORT BOOL ReadClockWelcomeMessage(int, char*) { return 0; }
PW_EXPORT BOOL ReadFirstWindowDispString(int, char*) { return 0; }

PW_EXPORT BOOL ShowClockMessage(int handle, const char* text, BOOL flag, int lines, double seconds) {
  // A negative line count, or seconds that are NaN or infinite, is refused before any command is
  // built.
  if (lines < 0 || !std::isfinite(seconds)) return 0;
  // Seconds become quarter-second steps above 3 s. For example, 5 s gives (5 - 3) / 0.25 = 8
  // steps, and anything up to 3 s gives 0. 27.75 s gives 99 steps, while 28 s gives 100 and is
  // refused on the next line.
  const double steps = std::max(0.0, std::trunc((seconds - kShownBase) / kShownStep));
  if (steps > 99) return 0;
  // The command is built once, before going on line: a flag digit, the line count capped at 4, a
  // two-digit step count and then the text's display field.
  const auto command = CommandText("CH8")
                           .decimal(flag ? 1 : 0, 1)
                           .decimal(std::min(lines, kMostLines), 1)
                           .decimal(static_cast<long long>(steps), 2)
                           .text(display_text::field(textOf(text)))
                           .done();
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Only slots of order exactly 2 take the command. The send itself is guarded by capability bit
    // 22.
    if (order(slot) != kShowMessageOrder) return false;
    return capabilities::guarded(slot, kShowMessageBit, [&] { return sendOk(slot, command); });
  });
}

PW_EXPORT BOOL SetNotification(int handle, const char* text, int value, BOOL wrap) {
  // An empty result means the text or value is refused, and nothing is sent.
  const auto commands = display_text::noticeCommands(textOf(text), value, wrap != 0);
  if (!commands) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    for (const auto& command : *commands) {
      // Sending stops at the first command that is not acknowledged. The commands before it have
      // already been sent.
      if (!sendOk(slot, command)) return false;
    }
    return true;
  });
}
