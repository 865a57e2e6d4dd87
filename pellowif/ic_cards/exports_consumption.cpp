// Exports for consumption terminals: prices, limits, the zone's fixed
// money, the money sum, charges, rates and the real-time state and
// add-money commands.
#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/ic_cards/consumption.h"
#include "pellowif/library_state.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::ic_cards;

namespace {

// Buffer size for the six marker characters, plus one.
constexpr std::size_t kStateMarkerText = 7;

// Sets the verify flag both on the slot and in the library settings. Nothing here resets either
// flag afterwards.
void verifyOn(PortSlot& slot) {
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
}

// The range is checked before the port is used. An out-of-range value returns 0 and sends nothing.
BOOL setStored(int handle, const StoredValue& entry, int value) {
  const auto command = setCommand(entry, value);
  if (!command) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return exchange::waitOk(slot, *command, commandTimeoutMs()); });
}

BOOL readStored(int handle, const StoredValue& entry, int* value) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto read = readValue(slot, entry);
    // The narrowing cast is in range because readValue's values come from entries whose highest
    // values fit an int.
    if (read && value != nullptr) *value = static_cast<int>(*read);
    return read.has_value();
  });
}

}  // namespace

PW_EXPORT BOOL SetPriceList(int handle, int index, int price) {
  const auto command = priceCommand(index, price);
  if (!command) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return exchange::waitOk(slot, *command, commandTimeoutMs()); });
}

PW_EXPORT BOOL ReadPriceList(int handle, int index, int* price) {
  const auto command = priceReadCommand(index);
  if (!command) return 0;
  // The entry borrows `command`'s characters through c_str(). `command` outlives the readStored
  // call, so the pointer stays valid while it is used.
  const StoredValue entry{command->c_str(), kHighestPrice, 5, kPriceBit};
  return readStored(handle, entry, price);
}

PW_EXPORT BOOL SetFixPrice(int handle, int value) { return setStored(handle, kFixPrice, value); }
PW_EXPORT BOOL ReadFixPrice(int handle, int* value) { return readStored(handle, kFixPrice, value); }
PW_EXPORT BOOL SetDayMaxExpenditure(int handle, int value) { return setStored(handle, kDayMaxExpenditure, value); }
PW_EXPORT BOOL ReadDayMaxExpenditure(int handle, int* value) { return readStored(handle, kDayMaxExpenditure, value); }
PW_EXPORT BOOL SetDayMaxConsumeTimes(int handle, int value) { return setStored(handle, kDayMaxConsumeTimes, value); }
PW_EXPORT BOOL ReadDayMaxConsumeTimes(int handle, int* value) {
  return readStored(handle, kDayMaxConsumeTimes, value);
}
PW_EXPORT BOOL SetCardForegift(int handle, int value) { return setStored(handle, kCardForegift, value); }
PW_EXPORT BOOL ReadCardForegift(int handle, int* value) { return readStored(handle, kCardForegift, value); }

PW_EXPORT BOOL SetFixMoneyOfZone(int handle, const char* text) {
  const std::string zone = textOf(text);
  if (zone.empty() || !sendableText(zone)) return 0;  // the bare command is the read
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Success here is any data reply to "CIU" plus the zone, not an OK acknowledgement.
    return exchange::dataQuery(slot, "CIU" + zone, commandTimeoutMs()).has_value();
  });
}

PW_EXPORT BOOL ReadFixMoneyOfZone(int handle, char* out) {
  if (out == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto reply = exchange::dataQuery(slot, "CIU", commandTimeoutMs());
    // No size limit is passed, unlike the other copies in this file.
    if (reply) copyOut(out, *reply);
    return reply.has_value();
  });
}

PW_EXPORT BOOL ReadClockMoneySum(int handle, unsigned int* sum) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto reply = exchange::dataQuery(slot, "CM", commandTimeoutMs());
    const auto value = reply ? hex::parseDecimal(*reply) : std::nullopt;
    // A sum that does not parse, or is above the largest 32-bit unsigned value, fails instead of
    // being truncated.
    if (!value || *value > 0xFFFFFFFFLL) return false;
    if (sum != nullptr) *sum = static_cast<unsigned int>(*value);
    return true;
  });
}

PW_EXPORT BOOL ClearClockMoneySum(int handle) {
  // The bare "CU" is the clear command; the price and limit commands extend this prefix.
  return onLine(handle, BOOL{0}, [](PortSlot& slot) { return exchange::waitOk(slot, "CU", commandTimeoutMs()); });
}

PW_EXPORT BOOL SetAllowCharge(int handle, int style, const char* text, int value) {
  const std::string charge = textOf(text);
  // Only the text and value are checked here. The command itself is built inside the lambda,
  // because the card encoding needs the slot.
  if (!validAllowCharge(charge, value)) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    const auto command = allowChargeCommand(slot, style, charge, value);
    return command && exchange::waitOk(slot, *command, commandTimeoutMs());
  });
}

PW_EXPORT int PosRateTime(int handle, int* value, int type, int kind) {
  const char* command = rateCommand(type);
  // Argument errors return PW_RATE_BAD_ARGUMENT without using the port. `value` must be non-null
  // for reads and writes alike.
  if (value == nullptr || command == nullptr || (kind != PW_RATE_WRITE && kind != PW_RATE_READ)) {
    return PW_RATE_BAD_ARGUMENT;
  }
  // Only writes are range-checked, to 0..65535.
  if (kind == PW_RATE_WRITE && (*value < 0 || *value > kHighestRate)) return PW_RATE_BAD_ARGUMENT;
  return onLine(handle, int{PW_RATE_REFUSED}, [=](PortSlot& slot) {
    if (kind == PW_RATE_WRITE) {
      // The value goes as unpadded decimal: type 3 with 120 sends "CUQ120".
      return exchange::waitOk(slot, command + std::to_string(*value), commandTimeoutMs()) ? int{PW_RATE_OK}
                                                                                     : int{PW_RATE_REFUSED};
    }
    const auto reply = exchange::dataQuery(slot, command, commandTimeoutMs());
    if (!reply) return int{PW_RATE_REFUSED};
    const auto read = hex::parseDecimal(*reply);
    // No reply gives PW_RATE_REFUSED. A reply that fails to parse or exceeds 65535 gives
    // PW_RATE_BAD_REPLY, and `value` is left as it was.
    if (!read || *read > kHighestRate) return int{PW_RATE_BAD_REPLY};
    *value = static_cast<int>(*read);
    return int{PW_RATE_OK};
  });
}

PW_EXPORT BOOL RealReadState(int handle, int id, int* a, int* b, char* out, char* out2) {
  // The ID is validated before the port is used.
  const auto ids = exchange::directId(id);
  if (!ids) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    verifyOn(slot);
    // This query uses the port timeout; the add-money command below uses the command timeout.
    const auto reply = exchange::dataQuery(slot, "ES" + *ids, portTimeoutMs());
    const auto state = reply ? realStateOfReply(*reply) : std::nullopt;
    if (!state) return false;
    if (a != nullptr) *a = state->a;
    if (b != nullptr) *b = state->b;
    copyOut(out, state->sum);
    copyOut(out2, state->marker, kStateMarkerText);
    return true;
  });
}

PW_EXPORT BOOL RealAddMoney(int handle, int id, int amount, const char* text, int flag, int kind) {
  // addMoneyCommand checks amount, text, flag, kind and ID. Any failure returns 0 before verifyOn
  // or the port are reached.
  const auto command = addMoneyCommand(id, amount, textOf(text), flag, kind);
  if (!command) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    verifyOn(slot);
    return exchange::waitOk(slot, *command, commandTimeoutMs());
  });
}
