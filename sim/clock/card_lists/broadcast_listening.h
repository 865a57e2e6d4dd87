// The broadcast: "ESP4" (sent with space parity) or "ESP0" (mark parity)
// puts every clock on the line into broadcast mode; from then on the list
// commands the line carries reach every clock. The called clock carries them
// out at once and answers; the others, which keep silent, carry out what they
// heard when the host ends a bucket with "ESP" + list kind. What the line
// carried is kept per line.
#pragma once

#include <string>
#include <string_view>

#include "sim/clock/commands.h"

namespace velsim::clocks::card_lists {

// Notes a list command the called clock carried out while in broadcast mode.
void note_heard(CommandCall& call, std::string_view name);

// "ESP" + kind: the reply of this clock.
std::string broadcast_step(CommandCall& call);

}  // namespace velsim::clocks::card_lists
