/*
 * Builds ZX47V terminals from a fixed profile table and carries out host packets on their state.
 * Every public method takes mutex_, and handle() holds it while a command from the device_commands
 * tables runs, so snapshot() and modify() never see a command half done. Plain commands answer at
 * once; area commands go through transfers_, which keeps a read and a write in progress across
 * packets.
 */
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
  // The first profile with a matching code wins; every listed profile has version 0x0100.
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
    : machine_(machine), profile_(std::move(profile)), transfers_(wire::kBadBlock) {
  if (machine == 0) throw std::invalid_argument("machine number 0");
  state_.settings = kDefaultSettings;
  char text[32];
  // E.g. product code 0x0913 gives "ZX47V-0913", and machine 5 gives serial "SN47000005" and
  // backup number 0x010005.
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
  // The clock is not stored: it is the current local time shifted by clock_offset, so it keeps
  // running, and set_clock only changes the offset.
  return clock_at(local_time_now(), state_.clock_offset);
}

void FingerprintDevice::set_clock(const DateTime& t) {
  std::lock_guard lock(mutex_);
  state_.clock_offset = offset_between(local_time_now(), t);
}

void FingerprintDevice::fill(std::size_t records, std::size_t enrolments) {
  std::lock_guard lock(mutex_);
  // Generated records and enrolments are appended; an enrolment whose key already exists is
  // replaced.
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
  // count_above is read at call time, so arming that fault changes the answer at once.
  return status_counter(state_, profile_, faults_.count_above.load(), index);
}

PacketParser::CarriesData FingerprintDevice::carries_data() const { return &wire::carries_data; }

Handled FingerprintDevice::handle(const Packet& packet) {
  std::lock_guard lock(mutex_);
  // A wake-up powers the terminal on and gets no reply, even when it was already on.
  if (packet.wake_up) {
    state_.powered = true;
    return {};
  }
  // While powered off, every other packet is ignored and gets no reply.
  if (!state_.powered) return {};
  CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
  if (const auto* area = find_area_command(packet.command)) {
    // An area command with a read function is a read transfer; otherwise it is a write.
    return {area->read ? read_block(packet) : write_block(packet)};
  }
  if (const auto* plain = find_plain_command(packet.command)) {
    const auto result = plain->run(context, packet.param);
    return {reply(machine_, result.ack, result.value)};
  }
  // A code found in neither table is refused with kUnknownCommand.
  return {reply(machine_, wire::kRefused, wire::kUnknownCommand)};
}

Bytes FingerprintDevice::read_block(const Packet& packet) {
  // handle() has already found this command, so the lookup succeeds here; both block methods run
  // with mutex_ still held.
  const auto& area_command = *find_area_command(packet.command);
  return transfers_.read_block(machine_, packet, [&](std::uint32_t& why) {
    const CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
    // kBadArgument is the refusal when the read returns nothing without setting `why`.
    why = wire::kBadArgument;
    return area_command.read(context, packet.param, why);
  });
}

Bytes FingerprintDevice::write_block(const Packet& packet) {
  const auto& area_command = *find_area_command(packet.command);
  // The context lives for the whole write_block call, so both lambdas can hold it by reference;
  // the second one receives the completed area.
  CommandContext context{state_, profile_, machine_, faults_.count_above.load(), local_time_now()};
  return transfers_.write_block(
      machine_, packet,
      [&](std::uint32_t& why) {
        why = wire::kBadArgument;
        return area_command.size(context, packet.param, why);
      },
      [&](const Bytes& area) { return area_command.commit(context, packet.param, area); });
}

}  // namespace velsim::fingerprint
