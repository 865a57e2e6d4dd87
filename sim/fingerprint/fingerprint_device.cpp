#include "sim/fingerprint/fingerprint_device.h"

#include <cstdio>
#include <stdexcept>

#include "sim/fingerprint/device_commands.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

const std::vector<Profile>& zx47v_profiles() {
  static const std::vector<Profile> profiles = {
      {"zx47v", 0x0731, 101, 0x0100},
      {"zx47v", 0x0742, 102, 0x0100},
      {"zx47v", 0x0915, 201, 0x0100},
      {"zx47v", 0x0913, 202, 0x0100},
  };
  return profiles;
}

std::optional<Profile> zx47v_by_product_code(std::uint16_t code) {
  for (const auto& p : zx47v_profiles()) {
    if (p.product_code == code) return p;
  }
  return std::nullopt;
}

std::optional<Profile> zx47v_by_kind(int kind) {
  for (const auto& p : zx47v_profiles()) {
    if (p.kind == kind) return p;
  }
  return std::nullopt;
}

Profile unknown_profile(std::uint16_t product_code) { return {"zx47v", product_code, 0, 0x0100}; }

namespace {

// Settings a fresh terminal holds (index 1-15).
constexpr std::array<std::uint16_t, kSettingCount + 1> kDefaultSettings = {
    0,                               // no index 0
    10, 1, 1, 3, 1, 60, 0, 0, 5, 0,  // 1-10
    0, 0, 0, 0, 0};                  // 11-15 (15: the number of bells)

}  // namespace

FingerprintDevice::FingerprintDevice(std::uint8_t machine, Profile profile)
    : machine_(machine), profile_(std::move(profile)) {
  if (machine == 0) throw std::invalid_argument("machine number 0");
  state_.settings = kDefaultSettings;
  char text[32];
  std::snprintf(text, sizeof text, "ZX47V-%04X", unsigned{profile_.product_code});
  state_.product_text = text;
  std::snprintf(text, sizeof text, "SN%08u", 47000000u + machine);
  state_.serial_text = text;
  state_.backup_number = 0x010000u + machine;
}

DeviceState FingerprintDevice::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool FingerprintDevice::powered() const {
  std::lock_guard lock(mutex_);
  return state_.powered;
}

DateTime FingerprintDevice::clock_now() const {
  std::lock_guard lock(mutex_);
  return clock_at(local_time_now(), state_.clock_offset);
}

void FingerprintDevice::set_clock(const DateTime& t) {
  std::lock_guard lock(mutex_);
  state_.clock_offset = offset_between(local_time_now(), t);
}

void FingerprintDevice::fill(std::size_t records, std::size_t enrolments) {
  std::lock_guard lock(mutex_);
  for (const auto& r : generate_general(records, machine_)) state_.general.push_back(r);
  for (const auto& r : generate_management(records, machine_)) state_.management.push_back(r);
  for (auto& f : generate_enrolments(enrolments, machine_)) state_.enrolments[f.key] = std::move(f.enrolment);
}

void FingerprintDevice::add_general(const GeneralRecord& r) {
  std::lock_guard lock(mutex_);
  state_.general.push_back(r);
}

void FingerprintDevice::add_management(const ManagementRecord& r) {
  std::lock_guard lock(mutex_);
  state_.management.push_back(r);
}

void FingerprintDevice::put_enrolment(const EnrolmentKey& key, Enrolment e) {
  std::lock_guard lock(mutex_);
  state_.enrolments[key] = std::move(e);
}

std::optional<std::uint32_t> FingerprintDevice::counter(std::uint32_t index) const {
  std::lock_guard lock(mutex_);
  return status_counter(state_, profile_, faults_.count_above.load(), index);
}

Bytes FingerprintDevice::refused(std::uint32_t value) const { return reply(machine_, wire::kRefused, value); }

Bytes FingerprintDevice::accepted(std::uint32_t value) const { return reply(machine_, wire::kAccepted, value); }

Handled FingerprintDevice::handle(const Packet& packet) {
  std::lock_guard lock(mutex_);
  if (packet.wake_up) {
    state_.powered = true;
    return {};
  }
  if (!state_.powered) return {};
  CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
  if (const auto* area = find_area_command(packet.command)) {
    return {area->read ? read_block(packet) : write_block(packet)};
  }
  if (const auto* plain = find_plain_command(packet.command)) {
    const auto result = plain->run(context, packet.param);
    return {reply(machine_, result.ack, result.value)};
  }
  return {refused(wire::kUnknownCommand)};
}

// Block k of a read: block 0 takes the area anew, each later block must
// follow the one before; the block must lie within the area.
Bytes FingerprintDevice::read_block(const Packet& packet) {
  const auto& area_command = *find_area_command(packet.command);
  const bool fresh = packet.block == 0;
  if (packet.block == wire::kPlainBlock || packet.length == 0 || packet.length > wire::kMaxBlock ||
      (!fresh && (!read_ || read_->command != packet.command || read_->param != packet.param ||
                  read_->next_block != packet.block))) {
    read_.reset();
    return refused(wire::kBadBlock);
  }
  if (fresh) {
    const CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
    std::uint32_t why = wire::kBadArgument;
    auto area = area_command.read(context, packet.param, why);
    if (!area) {
      read_.reset();
      return refused(why);
    }
    read_ = Transfer{packet.command, packet.param, 0, 0, std::move(*area)};
  }
  auto& t = *read_;
  if (t.offset + packet.length > t.area.size()) {
    read_.reset();
    return refused(wire::kBadBlock);
  }
  const ByteView block(t.area.data() + t.offset, packet.length);
  auto bytes = data_reply(machine_, static_cast<std::uint32_t>(t.area.size()), block);
  t.offset += packet.length;
  ++t.next_block;
  if (t.offset == t.area.size()) read_.reset();
  return bytes;
}

// Block k of a write: the same rules; the complete area takes effect with
// the last block's reply.
Bytes FingerprintDevice::write_block(const Packet& packet) {
  const auto& area_command = *find_area_command(packet.command);
  const bool fresh = packet.block == 0;
  if (packet.block == wire::kPlainBlock || packet.length == 0 || packet.data.size() != packet.length ||
      packet.length > wire::kMaxBlock ||
      (!fresh && (!write_ || write_->command != packet.command || write_->param != packet.param ||
                  write_->next_block != packet.block))) {
    write_.reset();
    return refused(wire::kBadBlock);
  }
  CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
  if (fresh) {
    std::uint32_t why = wire::kBadArgument;
    const auto size = area_command.size(context, packet.param, why);
    if (!size) {
      write_.reset();
      return refused(why);
    }
    write_ = Transfer{packet.command, packet.param, 0, 0, Bytes(*size, 0)};
  }
  auto& t = *write_;
  if (t.offset + packet.length > t.area.size()) {
    write_.reset();
    return refused(wire::kBadBlock);
  }
  std::copy(packet.data.begin(), packet.data.end(), t.area.begin() + static_cast<std::ptrdiff_t>(t.offset));
  t.offset += packet.length;
  ++t.next_block;
  const auto size = static_cast<std::uint32_t>(t.area.size());
  if (t.offset < t.area.size()) return accepted(size);
  const auto area = std::move(t.area);
  write_.reset();
  if (const auto refusal = area_command.commit(context, packet.param, area)) return refused(*refusal);
  return accepted(size);
}

}  // namespace velsim::fingerprint
