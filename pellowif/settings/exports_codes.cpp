// Exports of the manager card, the super user passwords and the security
// codes.
#include "pellowif/capabilities.h"
#include "pellowif/hex.h"
#include "pellowif/single_records.h"
#include "pellowif/settings/setting_exports.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

constexpr int kManagerCardBit = 24;
constexpr int kAnsweringOrder = 2;  // clocks of older orders take these unanswered
constexpr int kSuperUserOrder = 3;
constexpr std::size_t kLongestPassword = 6;

}  // namespace

PW_EXPORT BOOL ReadManagerCard(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Order 1 clocks are read with "CV" and later orders with "CO". When codecOf yields a codec
    // the reply passes through it; otherwise it is kept as received.
    const char* command = order(slot) == 1 ? "CV" : "CO";
    const auto codec = single_records::codecOf(slot);
    return textInto(out, capabilities::guardedQuery(slot, kManagerCardBit, command),
                    [&](const std::string& r) { return std::optional(codec ? codec(r) : r); });
  });
}

PW_EXPORT BOOL SetManagerCard(int handle, const char* text) {
  const std::string command = "CO" + textOf(text);
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Below order 2 the command goes out without awaiting a reply; from order 2 on, an OK is
    // required.
    return order(slot) < kAnsweringOrder ? sendUnanswered(slot, command) : sendOk(slot, command);
  });
}

PW_EXPORT BOOL SetClockParamManagerCard(int handle, const char* text) {
  return sendFixed(handle, "COS" + textOf(text));
}

PW_EXPORT BOOL SetSuperUserPwd(int handle, int number, const char* text, int b) {
  const std::string password = textOf(text);
  // The password must be 1..6 characters that hex::parseNumber accepts; the value is then sent in
  // 6 hex digits.
  if (password.empty() || password.size() > kLongestPassword) return 0;
  const auto value = hex::parseNumber(password);
  if (!value) return 0;
  return sendBuilt(handle, [&](PortSlot& slot) {
    // Only order 3 clocks take it. number is sent as number - 1 in one hex digit, so only 1..16
    // fit. Example: number 2 and b 10 give "CIS1", six digits of the password, then "0A".
    return CommandText("CIS").unless(order(slot) != kSuperUserOrder).hex(number - 1LL, 1).hex(*value, 6).hex(b, 2).done();
  });
}

PW_EXPORT BOOL SetSecurityCode(int handle, const char* first, const char* second) {
  const std::string setFirst = "CG" + textOf(first);
  const std::string setSecond = "CF" + textOf(second);
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Older clocks get only the second code, unanswered. From order 2 on, "CG" then "CF" are sent,
    // and a first one without an OK keeps the second from being sent.
    if (order(slot) < kAnsweringOrder) return sendUnanswered(slot, setSecond);
    return sendOk(slot, setFirst) && sendOk(slot, setSecond);
  });
}
