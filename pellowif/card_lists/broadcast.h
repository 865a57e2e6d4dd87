// Loading a whole list into every clock on a line at once. Cards are first
// staged, one line of text each, in 256 buckets (process-wide, like the
// rest of the library's state); a broadcast then switches the line into the
// clocks' broadcast mode, clears the list in every clock, sends the staged
// cards bucket by bucket with the write gap off, and ends each bucket with
// "ESP" + kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

struct BroadcastArgs {
  int kind = 0;  // PW_BROADCAST_*
  int mode = 0;  // PW_BROADCAST_STAGE, _SPACE, _MARK
  const char* card = nullptr;
  const char* text1 = nullptr;
  const char* text2 = nullptr;
  const char* times = nullptr;
  int* count = nullptr;
  int delayMs = 0;
};

bool broadcast(PortSlot& slot, const BroadcastArgs& args);

// The bucket of a card: the 8-bit sum of its last three bytes read as hex
// pairs; nothing for a card of fewer than six characters or not hex there.
std::optional<int> bucketOf(std::string_view card);

// The 12 hex digits of the time mask of "hhmmHHMM" groups: a two-bit cell
// per hour, hour 0 in the high bits of the first digit; nothing for groups
// that are not whole or not times.
std::optional<std::string> timeMask(std::string_view times);

// Cards staged so far, over all buckets.
std::size_t stagedCards();

}  // namespace pellowif::card_lists
