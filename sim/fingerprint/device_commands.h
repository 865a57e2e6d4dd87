// The terminal's command set as two tables: plain commands (a parameter in,
// an acknowledgement and a value out) and data areas (read or written block
// by block). Used by FingerprintDevice with its lock held.
#pragma once

#include <cstdint>
#include <optional>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"
#include "sim/fingerprint/fingerprint_device.h"

namespace velsim::fingerprint {

struct CommandContext {
  DeviceState& state;
  const Profile& profile;
  std::uint8_t machine;
  std::uint32_t count_above;  // the count fault
  DateTime local_now;         // the computer's local time now
};

struct CommandResult {
  std::uint8_t ack;
  std::uint32_t value;
};

struct PlainCommand {
  std::uint8_t code;
  const char* name;
  CommandResult (*run)(CommandContext& context, std::uint32_t param);
};

struct AreaCommand {
  std::uint8_t code;
  const char* name;
  // Reads: the whole area, or nothing with the refusal value in `why`.
  std::optional<Bytes> (*read)(const CommandContext& context, std::uint32_t param, std::uint32_t& why);
  // Writes: the area's size, or nothing with the refusal value in `why`...
  std::optional<std::size_t> (*size)(const CommandContext& context, std::uint32_t param, std::uint32_t& why);
  // ... and what the complete area does: nothing, or a refusal value.
  std::optional<std::uint32_t> (*commit)(CommandContext& context, std::uint32_t param, const Bytes& area);
};

// Nullptr for a code of the other table or none.
const PlainCommand* find_plain_command(std::uint8_t code);
const AreaCommand* find_area_command(std::uint8_t code);

// 0xB4 counter `index`, `count_above` added to 3-9; nothing for an unknown index.
std::optional<std::uint32_t> status_counter(const DeviceState& state, const Profile& profile,
                                            std::uint32_t count_above, std::uint32_t index);

// The computer's local time, and the terminal's clock from it.
DateTime local_time_now();
DateTime clock_at(const DateTime& local_now, std::chrono::seconds offset);
std::chrono::seconds offset_between(const DateTime& from, const DateTime& to);

// The 196-byte product block of a state.
Bytes product_block_of(const DeviceState& state);

}  // namespace velsim::fingerprint
