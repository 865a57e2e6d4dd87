// What a terminal's rosters hold: the new-type card, name and message lists
// and bells, and every old-type roster command's data in arrival order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "sim/core/bytes.h"

namespace velsim {

struct MessageEntry {
  std::uint8_t kind = 0;
  std::uint16_t number = 0;
  std::uint32_t card = 0;
  Bytes schedule;  // b, start month/day/hour/minute, end month/day/hour/minute
  Bytes text;
  friend bool operator==(const MessageEntry&, const MessageEntry&) = default;
};

struct Bell {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  friend bool operator==(const Bell&, const Bell&) = default;
};

struct Rosters {
  std::set<std::uint32_t> cards;
  std::map<std::uint32_t, Bytes> names;  // 8 name bytes, 0xFF-filled
  std::vector<MessageEntry> messages;
  std::map<std::uint8_t, Bell> bells;
  // Lists whose bulk transfer the host ended (param bytes, in order).
  std::vector<std::uint8_t> transfers_ended;
  // Old-type: (command, data) of every accepted data frame, in order.
  std::vector<std::pair<std::uint8_t, Bytes>> old_data;
};

}  // namespace velsim
