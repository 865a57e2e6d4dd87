// The terminal's side of a new-type link: answering host frames, numbering
// the terminal's own frames and applying the faults armed on replies.
#pragma once

#include <string_view>

#include "sim/card/card_terminal.h"
#include "sim/card/frames.h"
#include "sim/core/line_output.h"

namespace velsim {

// Adds what the terminal sends back for one valid frame from the host
// (possibly nothing). The frames of one reply leave a gap apart.
void answer_new_type_frame(CardTerminal& terminal, const NewFrame& frame, std::string_view where, LineOutput& out);

// A fresh frame from the terminal with the next sequence byte.
Bytes send_new_type_frame(CardTerminal& terminal, ByteView body);

}  // namespace velsim
