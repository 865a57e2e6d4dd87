// Stream parser of one line: takes the bytes a host sends, whatever the
// chunking, and returns the terminals' answers. A wake-up frame makes the
// addressed terminal the active one until the next wake-up frame; bytes that
// fit nothing expected are noted and skipped.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/card/card_terminal.h"
#include "sim/card/frames.h"
#include "sim/card/old_type_exchange.h"
#include "sim/core/frame_stream.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_output.h"
#include "sim/core/line_protocol.h"

namespace velsim {

inline constexpr auto kUnpromptedTick = std::chrono::milliseconds(20);

enum class Addressing {
  MachineNumber,  // serial line: the wake-up address is the machine number
  Lan,            // one terminal, the wake-up address must be the LAN address (250)
};

class LineSession : public LineProtocol {
 public:
  LineSession(std::vector<std::shared_ptr<CardTerminal>> terminals, Addressing addressing, std::string where);

  // What to send back, in order, for everything `input` completed.
  LineOutput answer(ByteView input) override;
  // The same as one run of bytes, gaps left out.
  Bytes feed(ByteView input) { return answer(input).joined(); }

  // What the active terminal sends of its own accord: a new-type terminal
  // on a LAN link in real-time mode reports each new punch. While
  // expects_unprompted(), the transport asks every kUnpromptedTick.
  bool expects_unprompted() const;
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;

  // The terminal the last wake-up addressed, if it heard it.
  CardTerminal* active() const { return active_; }

 private:
  FrameStep take_frame(ByteView rest, LineOutput& out);
  FrameStep take_new_type(ByteView rest, LineOutput& out);
  FrameStep take_old_type(ByteView rest, LineOutput& out);
  Bytes on_wake(const WakeFrame& wake);
  CardTerminal* addressed(std::uint8_t address) const;

  LineDevices<CardTerminal> terminals_;
  Addressing addressing_;
  std::string where_;
  FrameStream stream_;
  CardTerminal* active_ = nullptr;
  OldTypeExchange old_;
};

}  // namespace velsim
