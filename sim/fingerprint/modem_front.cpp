#include "sim/fingerprint/modem_front.h"

#include <algorithm>

namespace velsim::fingerprint {

namespace {

// How often a waiting "+++" is looked at.
constexpr auto kEscapeCheck = std::chrono::milliseconds(20);

void add_output(LineOutput& to, LineOutput from) {
  if (from.empty() && !from.hang_up) return;
  if (to.empty()) {
    to = std::move(from);
    return;
  }
  for (auto& piece : from.pieces) to.pieces.push_back(std::move(piece));
  to.gap = std::max(to.gap, from.gap);
}

}  // namespace

ModemFront::ModemFront(std::unique_ptr<LineProtocol> terminals, std::shared_ptr<Modem> modem)
    : terminals_(std::move(terminals)), modem_(std::move(modem)) {}

LineOutput ModemFront::answer(ByteView input) {
  auto routed = modem_->take(input);
  LineOutput out = std::move(routed.answer);
  if (!routed.to_devices.empty()) {
    auto replies = terminals_->answer(routed.to_devices);
    // A line goes on after a drop; the modem keeps its connection.
    replies.hang_up = false;
    add_output(out, modem_->pass_reply(std::move(replies)));
  }
  return out;
}

std::optional<std::chrono::milliseconds> ModemFront::unprompted_interval() const {
  auto interval = terminals_->unprompted_interval();
  if (modem_->escape_waiting()) interval = interval ? std::min(*interval, kEscapeCheck) : kEscapeCheck;
  return interval;
}

// The terminals' own frames wait in their queues while the modem carries no data.
LineOutput ModemFront::unprompted() {
  auto out = modem_->tick();
  if (modem_->carries_data()) add_output(out, modem_->pass_reply(terminals_->unprompted()));
  return out;
}

}  // namespace velsim::fingerprint
