// The stored values of consumption terminals (prices, limits, rates) as a
// table of commands, and the wire forms of the charge, real-time state and
// add-money commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::ic_cards {

struct StoredValue {
  const char* command;
  long long highest;
  int digits;      // the value in decimal, zero-filled to this many digits
  int readBit;     // capability bit guarding the read; -1 none
};

inline constexpr StoredValue kFixPrice{"CUH", 65535, 5, 38};
inline constexpr StoredValue kDayMaxExpenditure{"CUI", 99999, 5, 39};
inline constexpr StoredValue kDayMaxConsumeTimes{"CUJ", 65535, 3, 40};
inline constexpr StoredValue kCardForegift{"CUK", 65535, 5, 41};
inline constexpr int kPriceBit = 37;
inline constexpr int kPriceCount = 16;
inline constexpr long long kHighestPrice = 65535;

// The command setting `value` (digits at least as many as the entry
// names); nothing when it is out of range.
std::optional<std::string> setCommand(const StoredValue& entry, long long value);
bool setValue(PortSlot& slot, const StoredValue& entry, long long value);
std::optional<long long> readValue(PortSlot& slot, const StoredValue& entry);

std::optional<std::string> priceCommand(int index, long long price);
std::optional<std::string> priceReadCommand(int index);

// PosRateTime: the command of type 1..8; nullptr for another type.
const char* rateCommand(int type);
inline constexpr long long kHighestRate = 65535;

// A caller's text that can travel inside a frame: the frame's end
// character nowhere in it.
bool sendableText(std::string_view text);

// SetAllowCharge: what can be checked before the clock is asked (the card
// encoding may depend on the clock).
bool validAllowCharge(std::string_view text, long long value);
// "CHA" + value + "," + card field text + suffix.
std::optional<std::string> allowChargeCommand(PortSlot& slot, int style, std::string_view text, long long value);

// RealAddMoney: "ET" + ID twice + amount + text + flag + kind.
std::optional<std::string> addMoneyCommand(int id, long long amount, std::string_view text, int flag, int kind);

struct RealState {
  int a = 0;
  int b = 0;
  std::string sum;     // decimal
  std::string marker;  // reply characters 7-12
};
std::optional<RealState> realStateOfReply(std::string_view reply);

}  // namespace pellowif::ic_cards
