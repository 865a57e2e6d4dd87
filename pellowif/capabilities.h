// Learned capabilities: a command guarded by bit n is refused at once, with
// nothing on the line, once the bit is learned absent; its first outcome
// (success, failure or time-out) teaches the bit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pellowif/port_slot.h"

namespace pellowif::capabilities {

enum Bit : int {
  kRecordTotal = 0,
  kMaxRecordTotal = 1,
  kMaxPassRecordTotal = 2,
  kNumericCardLayout = 3,
  kSavedLockerPass = 16,
  kSavedAllowed = 17,
  kSavedBlack = 18,
  kClockMark = 19,
  kClockMode = 30,
  kClientCode = 31,
  kCardLength = 32,
  kSerialNumber = 35,
  kClockTime = 36,
  kSetClockId = 42,
  kRecordStream = 45,
};

// Runs `command` unless the bit is learned absent; learns an unlearned bit
// from the outcome.
bool guarded(PortSlot& slot, int bit, const std::function<bool()>& command);

// A data query guarded by `bit`: the reply, or nothing (also when refused).
std::optional<std::string> guardedQuery(PortSlot& slot, int bit, const char* command);

// GetClockSupports: a learned bit as learned; else the answer of the table,
// which may ask the clock without learning.
bool supports(PortSlot& slot, int bit);

}  // namespace pellowif::capabilities
