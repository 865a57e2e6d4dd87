// What every command handler builds its answer from: the statuses a panel
// answers with, the fields a request carries and the settings it keeps as
// they came. Shared by the command groups only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/panel/commands.h"
#include "sim/panel/wire.h"

namespace velsim::panels {

using HandlerResult = std::optional<Answer>;

inline Answer accepted() { return Answer{wire::kAccepted, {}}; }
inline Answer rejected() { return Answer{wire::kRejected, {}}; }
inline Answer nothing_left() { return Answer{wire::kNothingLeft, {}}; }
inline Answer reply(std::uint8_t command, Bytes data) { return Answer{command, std::move(data)}; }

// A count as two bytes, high byte first; larger counts stop at 0xFFFF.
inline Bytes word(std::size_t value) {
  const auto v = static_cast<unsigned>(std::min<std::size_t>(value, 0xFFFF));
  return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)};
}

inline std::uint16_t card_number(ByteView d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}
// Site and card number at the start of a request.
inline CardKey key_at(ByteView d) { return card_key(d[0], card_number(d, 1)); }

// Flags sent as characters '0'/'1' (older panel) or packed in one byte (newer).
inline std::vector<bool> flags_of(const PanelState& s, ByteView d, std::size_t count) {
  std::vector<bool> flags;
  if (s.generation == Generation::Older) {
    for (const auto c : d) flags.push_back(c == '1');
  } else {
    for (std::size_t bit = 0; bit < count; ++bit) flags.push_back((d[0] >> bit) & 1);
  }
  return flags;
}

// Keeps a setting's bytes as they came, under its command byte.
inline HandlerResult store(PanelState& s, std::uint8_t command, ByteView d) {
  s.settings[command] = Bytes(d.begin(), d.end());
  return accepted();
}

template <std::uint8_t Command>
HandlerResult plain_setting(PanelState& s, ByteView d) {
  return store(s, Command, d);
}

}  // namespace velsim::panels
