// Picks the well-formed frames out of a recorded byte stream, independent of
// what any terminal made of them.
#pragma once

#include <vector>

#include "sim/card/frames.h"

namespace velsim {

struct Traffic {
  std::vector<WakeFrame> wake_frames;
  std::vector<NewFrame> new_frames;
  std::vector<OldFrame> old_frames;
};

Traffic scan_traffic(ByteView bytes);

}  // namespace velsim
