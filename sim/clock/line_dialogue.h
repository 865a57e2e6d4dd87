// The exchanges on a line that span several host frames: a block frame that
// waits for the host's "OVER", and a record stream that waits for the
// host's acknowledgement of its header or last block. At most one is under
// way; any other command ends it unanswered.
#pragma once

#include <cstddef>
#include <optional>

namespace velsim::clocks {

class ClockDevice;

struct BlockAwaitingOver {
  ClockDevice* clock = nullptr;
  std::size_t start = 0;  // index of the block's first record
  std::size_t count = 0;
  bool moves_read_mark = false;  // "CA2"; "CA3" reads back without moving it
};

struct StreamUnderWay {
  ClockDevice* clock = nullptr;
  unsigned ack_id = 0;         // the ID the header named: the host acknowledges with it
  std::size_t announced = 0;   // records the header announced
  std::size_t sent = 0;        // records sent in acknowledged blocks and the block under way
  std::size_t last_block = 0;  // records in the block under way; 0: the header
};

struct LineDialogue {
  std::optional<BlockAwaitingOver> block;
  std::optional<StreamUnderWay> stream;

  void reset() {
    block.reset();
    stream.reset();
  }
};

}  // namespace velsim::clocks
