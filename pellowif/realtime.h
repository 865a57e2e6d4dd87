// Real-time reads: one clock on a shared line is polled for the card just
// presented ("EO"), and the reply's length tells its form. A reply may also
// tell which kind of clock answers; that is noted in the slot.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/card_field.h"
#include "pellowif/pellowif.h"
#include "pellowif/port_slot.h"

namespace pellowif::realtime {

// What a reply's form says of the clock that sent it.
struct ClockHint {
  std::optional<int> model;
  std::optional<int> readerType;
  std::optional<int> versionOrder;
};

struct Poll {
  RealRecord record{};  // size field 0 unless the form sets a kind
  ClockHint hint;
};

// Reads a reply; `now` ("yyyyMMddhhnnss") stands in where the reply holds
// no moment or one that is no valid date.
Poll parse(std::string_view reply, const card_field::Clock& clock, const std::string& now);

// RealReadRecord: polls clock `id`; nothing when no reply came.
std::optional<Poll> poll(PortSlot& slot, int id);

// RealReadStringRecord's text of a reply: nothing for a form it does not
// know ("OVER" gives an empty text).
std::optional<std::string> stringRecord(std::string_view reply, const std::string& now);

// RealReadRecordEx's text of a stored-form record of 32 hex digits:
// "1," card "," b14..b8 "," b15 "," code.
std::string storedFormLine(std::string_view hex32);

}  // namespace pellowif::realtime
