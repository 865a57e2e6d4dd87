// Exports of the clock's modes, lengths and times, the numbered parameters
// and the "CNC" configuration values.
#include <cmath>

#include "pellowif/capabilities.h"
#include "pellowif/hex.h"
#include "pellowif/settings/parameters.h"
#include "pellowif/settings/setting_exports.h"
#include "pellowif/settings/setting_replies.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

// Capability bits checked by guardedQuery before the "CM" and "CL" queries.
constexpr int kModeBit = capabilities::kClockMode;
constexpr int kCardLengthBit = capabilities::kCardLength;
constexpr double kIntervalStep = 0.25;  // seconds per step of the card interval
// The largest step count SetCardTimeInterval accepts.
constexpr long long kLongestInterval = 99999999;
constexpr int kClockStateOrder = 2;
// The "CH6" state value SetAlarm sends for on. Off sends 0.
constexpr int kAlarmOn = 8;

// Reply parsers handed to queryInto: hex for "CHI", "CHG" and "CI5", decimal for the lamp times.
std::optional<long long> asHex(const std::string& r) { return hex::parseNumber(r); }
std::optional<long long> asDecimal(const std::string& r) { return hex::parseDecimal(r); }

// Only the first `count` pointers are checked and written. Each is zeroed before going on line, so
// a failed read leaves zeros. A null among them refuses the call with nothing sent.
BOOL readModes(int handle, int* const (&outs)[4], std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (outs[i] == nullptr) return 0;
    *outs[i] = 0;
  }
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = capabilities::guardedQuery(slot, kModeBit, "CM");
    const auto bytes = reply ? replies::modeBytes(*reply) : std::nullopt;
    if (!bytes) return false;
    // The first `count` decoded mode bytes are copied out in order.
    for (std::size_t i = 0; i < count; ++i) *outs[i] = (*bytes)[i];
    return true;
  });
}

// A command of one value in 2 digits, from `leastOrder` on.
BOOL sendValue(int handle, const char* command, int value, bool decimal, int leastOrder = 0) {
  // The command is built for each slot so that the slot's order can be compared with `leastOrder`
  // through unless. The value is written as 2 decimal or 2 hex digits.
  return sendBuilt(handle, [&](PortSlot& slot) {
    CommandText text(command);
    text.unless(order(slot) < leastOrder);
    return (decimal ? text.decimal(value, 2) : text.hex(value, 2)).done();
  });
}

// The state lamp commands by type.
std::optional<std::string> lampCommand(int type) {
  static constexpr const char* kLamps[] = {"CWG", "CWE", "CWB"};
  // The index is type - PW_LAMP_CWG, so the table's order follows the order of the PW_LAMP
  // constants.
  if (type < PW_LAMP_CWG || type > PW_LAMP_CWB) return std::nullopt;
  return std::string(kLamps[type - PW_LAMP_CWG]);
}

// A card style text: two hex pairs p and q, sent as p + 16 q.
std::optional<std::string> styleCommand(const char* text) {
  const std::string style = textOf(text);
  // Style text must be exactly four characters. For example, "0102" gives p = 1 and q = 2, so 1 +
  // 16 × 2 = 33 is sent as "CNCP21".
  if (style.size() != 4) return std::nullopt;
  const auto p = hex::parseByte(std::string_view(style).substr(0, 2));
  const auto q = hex::parseByte(std::string_view(style).substr(2, 2));
  if (!p || !q) return std::nullopt;
  return CommandText("CNCP").hex(*p + 16LL * *q, 2).done();
}

}  // namespace

PW_EXPORT BOOL ReadClockMode(int handle, int* a, int* b, int* c) {
  // The fourth pointer is null, but readModes looks only at the first three.
  int* const outs[4] = {a, b, c, nullptr};
  return readModes(handle, outs, 3);
}

PW_EXPORT BOOL ReadClockModeEx(int handle, int* a, int* b, int* c, int* d) {
  int* const outs[4] = {a, b, c, d};
  return readModes(handle, outs, 4);
}

PW_EXPORT BOOL SetClockMode(int handle, int a, int b) {
  // Each mode value is sent as two hex digits.
  return sendFixed(handle, CommandText("CM").hex(a, 2).hex(b, 2).done());
}

PW_EXPORT BOOL SetClockModeEx(int handle, int a, int b, int c, int d) {
  return sendFixed(handle, CommandText("CM").hex(a, 2).hex(b, 2).hex(c, 2).hex(d, 2).done());
}

PW_EXPORT BOOL ReadSystemCheck(int handle, int* value) { return queryInto(handle, std::string("CHI"), value, asHex); }
PW_EXPORT BOOL SetSystemCheck(int handle, int value) { return sendValue(handle, "CHI", value, false); }
PW_EXPORT BOOL ReadSystemMode(int handle, int* value) { return queryInto(handle, std::string("CHG"), value, asHex); }
PW_EXPORT BOOL SetSystemMode(int handle, int value) { return sendValue(handle, "CHG", value, false); }

PW_EXPORT BOOL SetClockState(int handle, int value) {
  return sendValue(handle, "CH6", value, true, kClockStateOrder);
}

// Goes through SetClockState, so the order-2 rule of "CH6" applies here too.
PW_EXPORT BOOL SetAlarm(int handle, BOOL on) { return SetClockState(handle, on ? kAlarmOn : 0); }

PW_EXPORT BOOL ReadCardLength(int handle, int* a, int* b) {
  // Both outputs are required and zeroed before going on line.
  if (a == nullptr || b == nullptr) return 0;
  *a = *b = 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = capabilities::guardedQuery(slot, kCardLengthBit, "CL");
    const auto lengths = reply ? replies::cardLength(*reply) : std::nullopt;
    if (!lengths) return false;
    std::tie(*a, *b) = *lengths;
    return true;
  });
}

PW_EXPORT BOOL SetCardLength(int handle, int a, int b) {
  return sendFixed(handle, CommandText("CL").decimal(a, 2).decimal(b, 2).done());
}

PW_EXPORT BOOL ReadCardTimeInterval(int handle, double* seconds) {
  return queryInto(handle, std::string("CH7"), seconds, [](const std::string& r) -> std::optional<double> {
    // Only the first reply character is read, as one hex digit, so the result lies between 0 and
    // 15 steps. For example, a reply starting "6" gives 6 × 0.25 = 1.5 s.
    const auto step = r.empty() ? std::nullopt : hex::parseNumber(std::string_view(r).substr(0, 1));
    if (!step) return std::nullopt;
    return static_cast<double>(*step) * kIntervalStep;
  });
}

PW_EXPORT BOOL SetCardTimeInterval(int handle, double seconds) {
  // Negative, NaN, infinite, or above 99999999 steps is refused.
  if (!std::isfinite(seconds) || seconds < 0 || seconds / kIntervalStep > kLongestInterval) return 0;
  // The step count is truncated: 1.3 s gives 5.2, which is sent as 5 steps, "CH75".
  const auto steps = static_cast<long long>(std::trunc(seconds / kIntervalStep));
  return sendBuilt(handle, [&](PortSlot& slot) {
    return CommandText("CH7").unless(order(slot) < 2).text(std::to_string(steps)).done();
  });
}

PW_EXPORT BOOL ReadRepeatClockerTime(int handle, int* value) {
  return queryInto(handle, std::string("CI5"), value, asHex);
}

PW_EXPORT BOOL SetRepeatClockerTime(int handle, int value) { return sendValue(handle, "CI5", value, true, 2); }

PW_EXPORT BOOL ReadStateLampTime(int handle, int type, int* value) {
  const auto command = lampCommand(type);
  if (!command) return 0;
  return queryInto(handle, command, value, asDecimal);
}

PW_EXPORT BOOL SetStateLampTime(int handle, int type, int value) {
  const auto command = lampCommand(type);
  if (!command) return 0;
  return sendFixed(handle, CommandText(*command).decimal(value, 2).done());
}

PW_EXPORT BOOL ReadProcessCardStyle(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    return textInto(out, query(slot, std::string("CNCP")),
                    [](const std::string& r) { return replies::cardStyle(hex::parseNumber(r).value_or(-1)); });
  });
}

PW_EXPORT BOOL SetProcessCardStyle(int handle, const char* text) { return sendFixed(handle, styleCommand(text)); }

PW_EXPORT BOOL ReadCardParseStyle(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Unlike ReadProcessCardStyle, this waits with portTimeout and parses only the first two reply
    // characters as a byte.
    return textInto(out, query(slot, std::string("CNCP"), portTimeout()), [](const std::string& r) {
      const auto v = r.size() >= 2 ? hex::parseByte(std::string_view(r).substr(0, 2)) : std::nullopt;
      return replies::cardStyle(v ? *v : -1);
    });
  });
}

// Both style setters send the same "CNCP" command built by styleCommand.
PW_EXPORT BOOL SetCardParseStyle(int handle, const char* text) { return sendFixed(handle, styleCommand(text)); }

PW_EXPORT BOOL GetParam435C2(int handle, int* value, int type) {
  const auto command = parameters::parameterQuery(type);
  if (!command) return 0;
  return queryInto(handle, command, value, [type](const std::string& r) -> std::optional<long long> {
    const auto v = parameters::parameterValue(type, r);
    // Values above 0x7FFFFFFF are refused because they do not fit the int output.
    if (!v || *v > 0x7FFFFFFF) return std::nullopt;
    return v;
  });
}

PW_EXPORT BOOL SetParam435C2(int handle, int value, int type) {
  return sendFixed(handle, parameters::parameterCommand(type, value));
}

PW_EXPORT int ClockConfig(int handle, int type, const char* text, char* out) {
  const auto bare = parameters::configQuery(type);
  if (!bare) return 0;
  // Non-empty text writes the configuration. Null or empty text reads it into `out`. An unlisted
  // type returns 0 before either.
  if (text != nullptr && *text != '\0') return sendFixed(handle, parameters::configCommand(type, text));
  return onLine(handle, int{0}, [&](PortSlot& slot) {
    return textInto(out, query(slot, bare, portTimeout()),
                    [type](const std::string& r) { return parameters::configValue(type, r); });
  });
}
