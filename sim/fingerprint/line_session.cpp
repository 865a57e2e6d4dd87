/*
 * Parses received bytes into packets, passes each one to the addressed terminal and builds the
 * bytes sent back, applying that terminal's faults on the way. A session serves either a whole
 * serial line or one network connection; on a connection, a terminal that needs a login refuses
 * other commands until a login is accepted.
 */
#include "sim/fingerprint/line_session.h"

#include <algorithm>

#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

namespace {

const Bytes kDefaultStray = {0x3C, 0xC3, 0x3C};
constexpr std::uint8_t kWrongFirstByte = 0xA5;

// Every gap of one output is the same: the longest a fault asked for.
void lengthen_gap(LineOutput& output, std::chrono::milliseconds gap, bool& set) {
  // E.g. a split reply at 100 ms and a late copy at 250 ms in one output both wait 250 ms.
  output.gap = set ? std::max(output.gap, gap) : gap;
  set = true;
}

}  // namespace

LineSession::LineSession(std::shared_ptr<TerminalDevices> devices, std::shared_ptr<PacketLog> log)
    : devices_(std::move(devices)), log_(std::move(log)), parser_(devices_->all().front()->carries_data()) {
  for (const auto* t : all()) may_push_ = may_push_ || t->may_push();
}

LineSession::LineSession(std::shared_ptr<Terminal> device, std::shared_ptr<PacketLog> log)
    : network_device_(std::move(device)), log_(std::move(log)), parser_(network_device_->carries_data()) {
  may_push_ = network_device_->may_push();
}

std::vector<Terminal*> LineSession::all() const {
  if (network_device_) return {network_device_.get()};
  std::vector<Terminal*> terminals;
  for (const auto& t : devices_->all()) terminals.push_back(t.get());
  return terminals;
}

std::optional<std::chrono::milliseconds> LineSession::unprompted_interval() const {
  if (!may_push_) return std::nullopt;
  return kPushInterval;
}

LineOutput LineSession::unprompted() {
  LineOutput output;
  if (!may_push_) return output;
  for (auto* t : all()) {
    if (!t->powered()) continue;
    for (const auto& frame : t->take_pushed()) output.add(frame);
  }
  return output;
}

Terminal* LineSession::addressed(const Packet& packet) const {
  if (network_device_) return network_device_.get();
  return devices_->addressed(packet.machine);
}

LineOutput LineSession::answer(ByteView input) {
  LineOutput output;
  gap_set_ = false;
  for (const auto& packet : parser_.feed(input)) {
    // Every parsed packet is logged before it is answered, including packets that no terminal
    // answers.
    if (log_) log_->add(packet);
    if (!answer_packet(packet, output)) {
      output.hang_up = true;
      // After a drop, the rest of this input is neither logged nor answered, and the output asks
      // for a hang-up.
      break;
    }
  }
  return output;
}

bool LineSession::answer_packet(const Packet& packet, LineOutput& output) {
  if (packet.wake_up) {
    // A wake-up goes to every terminal and is never answered.
    for (auto* t : all()) t->handle(packet);
    return true;
  }
  auto* device = addressed(packet);
  if (!device || !device->powered()) return true;
  auto& faults = device->faults();
  // Faults are taken in this order, so a silenced packet does not count toward a block drop, and
  // only block packets count.
  if (faults.silence.take()) return true;
  const bool is_block = packet.block != wire::kPlainBlock;
  if (is_block && faults.drop_after_blocks.take_block()) return false;

  Bytes reply_bytes;
  // A refusal replaces the reply, and the packet is not carried out.
  if (const auto value = faults.refusal.take(packet.command, packet.block)) {
    reply_bytes = reply(device->machine(), wire::kRefused, *value);
  } else if (network_device_ && device->needs_login() && !logged_in_ && packet.command != wire::kLogin) {
    reply_bytes = reply(device->machine(), wire::kRefused, wire::kNotLoggedIn);
  } else {
    auto handled = device->handle(packet);
    if (!handled.reply) return true;
    reply_bytes = std::move(*handled.reply);
    // Byte 3 of each login reply decides logged_in_, so a refused login also logs the session out.
    if (device->needs_login() && packet.command == wire::kLogin) logged_in_ = reply_bytes[3] == wire::kAccepted;
  }

  if (faults.wrong_header.take()) reply_bytes[0] = kWrongFirstByte;
  // Copied after the header fault, so a late copy repeats the changed first byte.
  const auto copy = reply_bytes;
  if (const auto split = faults.split_reply.take()) {
    // E.g. a 9-byte reply leaves as 4 bytes now and 5 bytes after the gap.
    const auto half = reply_bytes.size() / 2;
    output.add(ByteView(reply_bytes.data(), half));
    output.add_after_gap(ByteView(reply_bytes.data() + half, reply_bytes.size() - half));
    lengthen_gap(output, split->delay, gap_set_);
  } else {
    output.add(reply_bytes);
  }
  if (const auto stray = faults.stray_bytes.take()) {
    const auto& bytes = stray->bytes.empty() ? kDefaultStray : stray->bytes;
    if (stray->delay.count() == 0) {
      output.add(bytes);
    } else {
      output.add_after_gap(bytes);
      lengthen_gap(output, stray->delay, gap_set_);
    }
  }
  if (const auto late = faults.late_copy.take()) {
    output.add_after_gap(copy);
    lengthen_gap(output, late->delay, gap_set_);
  }
  return true;
}

}  // namespace velsim::fingerprint
