// The ZX30P command set as two tables, like the ZX47V one: plain commands
// (a packet in, an acknowledgement and a value out) and data areas (read or
// written block by block). Used by Zx30pDevice with its lock held.
#pragma once

#include <cstdint>
#include <optional>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"
#include "sim/fingerprint/device_commands.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/zx30p_device.h"

namespace velsim::fingerprint::zx30p {

struct Context {
  Zx30pState& state;
  int kind;
  std::uint32_t count_above;  // the count fault
  DateTime local_now;         // the computer's local time now
};

struct PlainCommand {
  std::uint8_t code;
  const char* name;
  CommandResult (*run)(Context& context, const Packet& packet);
};

struct AreaCommand {
  std::uint8_t code;
  const char* name;
  // Reads: the whole area, or nothing with the refusal value in `why`.
  std::optional<Bytes> (*read)(const Context& context, const Packet& packet, std::uint32_t& why);
  // Writes: the area's size, or nothing with the refusal value in `why`...
  std::optional<std::size_t> (*size)(const Context& context, const Packet& packet, std::uint32_t& why);
  // ... and what the complete area does: nothing, or a refusal value.
  std::optional<std::uint32_t> (*commit)(Context& context, const Packet& packet, const Bytes& area);
};

// Nullptr for a code of the other table or none.
const PlainCommand* find_plain_command(std::uint8_t code);
const AreaCommand* find_area_command(std::uint8_t code);

// 0xB4 counter `index`, `count_above` added to 3-9; nothing for an unknown index.
std::optional<std::uint32_t> counter(const Zx30pState& state, int kind, std::uint32_t count_above,
                                     std::uint32_t index);

// Setting index 1-12 and a value within its range.
bool setting_in_range(std::uint32_t index, std::uint32_t value);

}  // namespace velsim::fingerprint::zx30p
