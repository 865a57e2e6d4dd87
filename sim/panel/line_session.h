// Stream parser of one line of panels: takes the host's bytes in chunks of
// any size, frames them by the command table of the addressed panel's
// generation and sends that panel's reply, faults applied. Only the
// addressed panel answers; frames for an address no panel has are framed
// by either generation's lengths and skipped silently. A frame with a wrong
// check byte is answered 0xFA; a command no panel knows is answered 0xFD
// once the host has been quiet for kQuietGap.
// Where one command byte has a short and a long form (0xCC text or bitmap,
// 0xB0 one or two PINs, 0xD9 with or without a record number) the shorter
// frame whose check byte holds is taken, else the longer.
// With a modem in front, the host's bytes pass through it first.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/core/frame_stream.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/panel/delayed_speech.h"
#include "sim/core/modem.h"
#include "sim/panel/panel_device.h"

namespace velsim::panels {

inline constexpr auto kQuietGap = std::chrono::milliseconds(20);
inline constexpr auto kDefaultTurnaround = std::chrono::milliseconds(2);

class LineSession : public LineProtocol {
 public:
  // Throws std::invalid_argument for an empty list, a null panel or an address that appears twice.
  // `modem` may be null (panels straight on the line).
  LineSession(std::vector<std::shared_ptr<PanelDevice>> panels, std::string where, LineSpeaker& speaker,
              std::shared_ptr<Modem> modem = nullptr,
              std::chrono::milliseconds turnaround = kDefaultTurnaround);

  LineOutput answer(ByteView input) override;
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;
  // The host has fallen quiet: what waits in the stream is settled.
  LineOutput end_of_input();

 private:
  FrameStep take(ByteView rest, LineOutput& out);
  void respond(PanelDevice& panel, const Command& command, ByteView data, LineOutput& out);
  void send(Bytes reply, LineOutput& out);

  LineDevices<PanelDevice> panels_;
  FrameStream stream_;
  std::shared_ptr<Modem> modem_;
  std::chrono::milliseconds turnaround_;
  std::chrono::steady_clock::time_point last_input_{};
  DelayedSpeech later_;
};

}  // namespace velsim::panels
