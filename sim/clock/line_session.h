// Stream parser of one line of clocks: takes the bytes a host sends,
// whatever the chunking, and returns the clocks' answers. "CALL" makes the
// addressed clock the called one until "END" or the next "CALL"; commands
// that carry an ID reach that clock whether called or not; the search
// reaches every clock. Bytes that fit nothing expected are noted and skipped.
//
// What the host sends: text frames (a command, the end character "!" and,
// from a host that checks its frames, a check byte), "OVER" after a block
// frame, and the acknowledgements of the record stream. A text sent without
// end character counts as a frame once the host has been quiet for
// kFrameGap.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/clock/clock_device.h"
#include "sim/clock/commands.h"
#include "sim/clock/line_dialogue.h"
#include "sim/clock/text_frames.h"
#include "sim/core/frame_stream.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"

namespace velsim::clocks {

inline constexpr auto kFrameGap = std::chrono::milliseconds(20);

// A serial line carries the blocks of the record stream byte after byte; a
// network connection takes each block in one write.
enum class LineKind { Serial, Network };

class LineSession : public LineProtocol {
 public:
  // Throws std::invalid_argument for an empty list, a null clock or an ID
  // that appears twice.
  LineSession(std::vector<std::shared_ptr<ClockDevice>> clocks, std::string where,
              LineKind line = LineKind::Network);

  LineOutput answer(ByteView input) override;
  // The same as one run of bytes, gaps left out.
  Bytes feed(ByteView input) { return answer(input).joined(); }

  // While a text without end character waits, the transport asks every
  // kFrameGap whether the host has fallen quiet.
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;
  // The host has fallen quiet: a waiting text without end character is a frame.
  LineOutput end_of_input();

  // The clock the last "CALL" addressed, if it answered.
  ClockDevice* called() const { return called_; }

 private:
  FrameStep take(ByteView rest, LineOutput& out);
  FrameStep take_stream_answer(ByteView rest, LineOutput& out);
  void take_over();
  void on_text(std::string text, LineOutput& out);
  void route(const Command& command, std::string_view args, LineOutput& out);
  // Runs the command on `clock`; false when the clock stayed silent.
  bool run(const Command& command, ClockDevice& clock, std::string_view args, LineOutput& out);

  LineDevices<ClockDevice> clocks_;
  std::string where_;
  LineKind line_;
  FrameStream stream_;
  std::chrono::steady_clock::time_point last_input_{};
  // A frame ended with the input: its check byte may come first in the next.
  std::optional<std::uint8_t> late_check_;
  // Whether this host follows its frames with a check byte, as far as its
  // frames have shown: a frame followed at once by another byte, or by a
  // late byte that is not its check, shows a host without check bytes; a
  // check byte shows one with them. A frame that ends a chunk waits for a
  // late check byte unless the host is known to send none.
  std::optional<bool> host_checks_;
  ClockDevice* called_ = nullptr;
  LineDialogue dialogue_;
};

}  // namespace velsim::clocks
