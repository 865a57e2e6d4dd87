/*
 * Simulates one fingerprint terminal whose state sits behind one mutex, which every public method
 * takes. The constructor checks the machine number and kind, then writes the product code, serial
 * and date text into the product block. handle() answers a wake-up, stays silent while powered
 * off, and otherwise sends the packet through the area table, with block transfers, or the plain
 * table. punch() records a verification and queues it while on-line reporting is on. take_pushed()
 * turns that queue into numbered frames built by pushed_frame().
 */
#include "sim/fingerprint/zx30p_device.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "sim/fingerprint/device_commands.h"
#include "sim/fingerprint/wire.h"
#include "sim/fingerprint/zx30p_commands.h"

namespace velsim::fingerprint {

namespace w = zx30p_wire;

namespace {

// Settings a fresh terminal holds (index 1-12), each within its range.
constexpr std::array<std::uint16_t, w::kSettingCount + 1> kDefaultSettings = {
    0,                            // no index 0
    10, 1, 0, 3, 1, 60, 0, 0, 3,  // 1-9
    0, 0, 0};                     // 10-12

// Copies the characters without the terminating zero, so the rest of the zero-filled block stays
// as it was.
void put_text(Bytes& block, std::size_t at, const char* text) {
  for (std::size_t i = 0; text[i] != 0; ++i) block[at + i] = static_cast<std::uint8_t>(text[i]);
}

}  // namespace

Zx30pDevice::Zx30pDevice(std::uint8_t machine, int kind)
    : machine_(machine), kind_(kind), transfers_(w::kBadBlock) {
  if (machine == 0) throw std::invalid_argument("machine number 0");
  if (kind < w::kFirstKind || kind > w::kLastKind) throw std::invalid_argument("ZX30P kind outside 1-4");
  state_.settings = kDefaultSettings;
  char text[32];
  std::snprintf(text, sizeof text, "ZX30P-%d", kind);
  put_text(state_.product, w::kProductCodeText, text);
  // For example, machine 7 gives the serial text SN30000007.
  std::snprintf(text, sizeof text, "SN%08u", 30000000u + machine);
  put_text(state_.product, w::kSerialText, text);
  put_text(state_.product, w::kDateText, "2024-01-01 08:00");
  state_.product[w::kEnrolmentSpace] = 1;
}

Zx30pState Zx30pDevice::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool Zx30pDevice::powered() const {
  std::lock_guard lock(mutex_);
  return state_.powered;
}

DateTime Zx30pDevice::clock_now() const {
  std::lock_guard lock(mutex_);
  return clock_at(local_time_now(), state_.clock_offset);
}

void Zx30pDevice::set_clock(const DateTime& t) {
  std::lock_guard lock(mutex_);
  state_.clock_offset = offset_between(local_time_now(), t);
}

void Zx30pDevice::fill(std::size_t records, std::size_t enrolments) {
  std::lock_guard lock(mutex_);
  for (const auto& r : zx30p::generate_general(records)) state_.general.push_back(r);
  for (const auto& r : zx30p::generate_management(records)) state_.management.push_back(r);
  for (auto& f : zx30p::generate_enrolments(kind_, enrolments)) state_.enrolments[f.key] = std::move(f.enrolment);
}

void Zx30pDevice::add_general(const zx30p::GeneralRecord& r) {
  std::lock_guard lock(mutex_);
  state_.general.push_back(r);
}

void Zx30pDevice::add_management(const zx30p::ManagementRecord& r) {
  std::lock_guard lock(mutex_);
  state_.management.push_back(r);
}

void Zx30pDevice::put_enrolment(const zx30p::EnrolmentKey& key, zx30p::Enrolment e) {
  std::lock_guard lock(mutex_);
  state_.enrolments[key] = std::move(e);
}

void Zx30pDevice::punch(std::uint32_t number, std::uint8_t verify_mode, std::uint8_t inout_mode) {
  std::lock_guard lock(mutex_);
  // The record is stamped with the terminal's own clock, that is, local time plus the offset.
  const zx30p::GeneralRecord r{1, verify_mode, inout_mode, number, clock_at(local_time_now(), state_.clock_offset)};
  state_.general.push_back(r);
  // A punch made while off-line is kept only in the general log and is never pushed later.
  if (state_.online) state_.push_queue.push_back(r);
}

std::optional<std::uint32_t> Zx30pDevice::counter(std::uint32_t index) const {
  std::lock_guard lock(mutex_);
  return zx30p::counter(state_, kind_, faults_.count_above.load(), index);
}

std::vector<Bytes> Zx30pDevice::take_pushed() {
  std::lock_guard lock(mutex_);
  std::vector<Bytes> frames;
  // While off-line, the queue is left as it is and not cleared.
  if (!state_.online) return frames;
  // The sequence is pre-incremented, so it continues from the last frame pushed.
  for (const auto& r : state_.push_queue) frames.push_back(pushed_frame(machine_, ++state_.pushed, r));
  state_.push_queue.clear();
  return frames;
}

Handled Zx30pDevice::handle(const Packet& packet) {
  std::lock_guard lock(mutex_);
  // A wake-up is handled even while powered off, and it gets no reply.
  if (packet.wake_up) {
    state_.powered = true;
    return {};
  }
  if (!state_.powered) return {};
  // The count fault and the local time are read once, so every step of this packet sees the same
  // values.
  zx30p::Context context{state_, kind_, faults_.count_above.load(), local_time_now()};
  if (const auto* area = zx30p::find_area_command(packet.command)) {
    if (area->read) {
      return {transfers_.read_block(machine_, packet, [&](std::uint32_t& why) {
        // Preset so that a read or size callback that returns nothing without setting `why`
        // refuses with kBadArgument.
        why = w::kBadArgument;
        return area->read(context, packet, why);
      })};
    }
    return {transfers_.write_block(
        machine_, packet,
        [&](std::uint32_t& why) {
          why = w::kBadArgument;
          return area->size(context, packet, why);
        },
        [&](const Bytes& bytes) { return area->commit(context, packet, bytes); })};
  }
  if (const auto* plain = zx30p::find_plain_command(packet.command)) {
    const auto result = plain->run(context, packet);
    return {reply(machine_, result.ack, result.value)};
  }
  // Codes found in neither table are refused with kUnknownCommand.
  return {reply(machine_, wire::kRefused, w::kUnknownCommand)};
}

Bytes pushed_frame(std::uint8_t machine, std::uint32_t sequence, const zx30p::GeneralRecord& r) {
  // The record in the kinds 2-4 layout whatever the terminal's kind.
  auto frame = data_reply(machine, sequence, zx30p::record_bytes(2, r));
  // Byte 3, where a reply carries its acknowledgement, is overwritten to mark the frame as pushed.
  // The value field carries the sequence number.
  frame[3] = w::kPushedRecord;
  return frame;
}

}  // namespace velsim::fingerprint
