// Exports of the door and its lock, on the called clock and on clocks
// addressed directly by their ID.
#include <cctype>

#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/settings/setting_exports.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

constexpr int kOldLockOrder = 2;  // below it: "CW" with 3 digits
// One bit for each character of the door flag texts, bit 0 being the first character.
constexpr int kDoorFlags = 4;

BOOL openDoor(int handle) { return sendFixed(handle, std::string("CQ")); }

// "E" + letter, the flag digit when given, and the ID twice in 2 hex digits
// below 256, else 4.
std::optional<std::string> doorIdTwice(int id) {
  // Example: id 18 gives its 2-digit field twice and id 300 its 4-digit field twice. A negative id
  // is refused after the digits are tried.
  const auto once = hex::lower(id, id < 256 ? 2 : 4);
  if (id < 0 || !once) return std::nullopt;
  return *once + *once;
}

}  // namespace

PW_EXPORT BOOL SetDoorOpen(int handle) { return openDoor(handle); }
PW_EXPORT BOOL ControlOpenDoor(int handle) { return openDoor(handle); }

PW_EXPORT BOOL ReadDoorState(int handle, BOOL* open) {
  return queryInto(handle, std::string("CI9"), open,
                   [](const std::string& r) { return std::optional<BOOL>(r == "1" ? 1 : 0); });
}

PW_EXPORT BOOL ReadDoorOpenState(int handle, int* value) {
  return queryInto(handle, std::string("CI9"), value, [](const std::string& r) { return hex::parseDecimal(r); });
}

PW_EXPORT BOOL SetDoorOpenTimeoutAlarmState(int handle, int value) {
  if (value < 0) return 0;
  // Any value from 1 upward is sent as 1, so the digit is only 0 or 1; negatives are refused
  // before the line is used.
  return sendFixed(handle, CommandText("CI9").decimal(value < 2 ? value : 1, 1).done());
}

PW_EXPORT BOOL SetLockOpenTimeLen(int handle, int value) {
  return sendBuilt(handle, [&](PortSlot& slot) {
    // Below order 2 the length goes in 3 decimal digits (0..999). From order 2 on it is taken
    // modulo 256 in 2 digits, so a remainder above 99 makes the command nothing. Example: 300
    // gives 44, "CI844".
    if (order(slot) < kOldLockOrder) return CommandText("CW").decimal(value, 3).done();
    return CommandText("CI8").unless(value < 0).decimal(value % 256, 2).done();
  });
}

PW_EXPORT BOOL ReadLockOpenTimeLen(int handle, int* value) {
  if (value == nullptr) return 0;
  *value = 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = query(slot, std::string("CI8"));
    if (!reply) return false;
    const int o = order(slot);
    // Order 1 replies are not parsed, so *value stays 0 and true is returned. Order 3 is read as
    // decimal, the others with parseNumber, and a value above the int range fails.
    if (o == 1) return true;
    const auto v = o == 3 ? hex::parseDecimal(*reply) : hex::parseNumber(*reply);
    if (!v || *v > 0x7FFFFFFF) return false;
    *value = static_cast<int>(*v);
    return true;
  });
}

PW_EXPORT BOOL RealReadLockState(int handle, int id, int* locked) {
  if (locked == nullptr) return 0;
  *locked = 0;
  const auto ids = exchange::directId(id);
  if (id < 0 || !ids) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto reply = query(slot, "ER" + *ids);
    if (!reply) return false;
    *locked = std::toupper(static_cast<unsigned char>(reply->front())) == 'E' ? 1 : 0;
    return true;
  });
}

PW_EXPORT BOOL ReadDoorStateDE(int handle, int id, char* out) {
  const auto ids = exchange::directId(id);
  if (out == nullptr || id < 0 || !ids) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    prepareDirect(slot);
    return textInto(out, query(slot, "EP" + *ids), [](const std::string& r) -> std::optional<std::string> {
      // Only the first character is parsed; its low four bits become '1' or '0', bit 0 first.
      // Example: "5" gives "1010".
      const auto v = hex::parseNumber(std::string_view(r).substr(0, 1));
      if (!v) return std::nullopt;
      std::string flags;
      for (int bit = 0; bit < kDoorFlags; ++bit) flags += ((*v >> bit) & 1) ? '1' : '0';
      return flags;
    });
  });
}

PW_EXPORT BOOL SetDoorOpenDE(int handle, int id, const char* flags) {
  const std::string given = textOf(flags);
  int digit = 0;
  // Any character other than '0' sets its bit, missing characters leave a bit at 0, and characters
  // past the fourth are not read. Example: "1001" gives digit 9.
  for (int bit = 0; bit < kDoorFlags && bit < static_cast<int>(given.size()); ++bit) {
    if (given[static_cast<std::size_t>(bit)] != '0') digit |= 1 << bit;
  }
  const auto ids = doorIdTwice(id);
  if (!ids) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    prepareDirect(slot);
    // Goes out as "EQ", the flags as one hex digit, then the ID field twice.
    return sendOk(slot, CommandText("EQ").hex(digit, 1).text(*ids).done());
  });
}
