// Stored records read one at a time as text: "CB" (the next record), "CA"
// (the last one again) and "CA1" (the next, in the standard form).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::single_records {

// Turns a 16-character card text into the text callers see.
using CardCodec = std::function<std::string(const std::string&)>;

struct Record {
  bool over = false;     // "OVER": no record left (card reads "OVER")
  std::string card;
  std::string dateTime;  // "yyyyMMddhhnnss", or "20yyMMddhhnn" from the short forms
  int flag = 0;          // the state character's code; 0 where the reply has none
  int code = 0;          // the one hex digit after the state character
  int state = 0;         // (state character << 4) + code where both are hex digits
};

// The reply to "CA"/"CB". Replies of no known form give an empty record.
Record parseRecord(std::string_view reply, const CardCodec& codec);

// The reply to "CA1".
Record parseStandard(std::string_view reply, const CardCodec& codec);

// ReadRecordText: a 27-character reply with its last 16 characters
// translated; any other reply unchanged.
std::string recordText(std::string_view reply, const CardCodec& codec);

// The card codec of a slot: the card field decoded for its clock while
// card numbers are translated; otherwise the text as received.
CardCodec codecOf(const PortSlot& slot);

// The exchanges; nothing when no reply came.
std::optional<std::string> ask(PortSlot& slot, bool again);
std::optional<std::string> askStandard(PortSlot& slot);

}  // namespace pellowif::single_records
