/*
 * Passes one download frame to the line output, possibly behind stray bytes or dripped one byte
 * per gap, as the faults taken here decide.
 */
#include "sim/card/record_frame_delivery.h"

namespace velsim {

void deliver_record_frame(Faults& faults, ByteView frame, LineOutput& out) {
  const bool after_stray = faults.garbage_between_frames.take();
  if (after_stray) out.add(kStrayBytes);
  if (faults.dripped_data_frames.take()) {
    out.gap = kDripGap;
    for (const std::uint8_t byte : frame) out.add_after_gap(ByteView(&byte, 1));
    return;
  }
  after_stray || !out.empty() ? out.add_after_gap(frame) : out.add(frame);
}

}  // namespace velsim
