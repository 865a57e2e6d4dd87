/*
 * Records learned feature bits for a slot and resets a slot, either keeping its link (resetState)
 * or dropping and closing it afterwards (clear).
 */
#include "pellowif/port_slot.h"

namespace pellowif {

void Capabilities::learn(int bit, bool present) {
  // Bits outside 0..47 are ignored, so neither mask changes.
  if (bit < 0 || bit >= kBits) return;
  const std::uint64_t mask = std::uint64_t{1} << bit;
  known |= mask;
  values = present ? (values | mask) : (values & ~mask);
}

std::array<std::uint8_t, 6> Capabilities::bytesOf(std::uint64_t mask) {
  std::array<std::uint8_t, 6> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(mask >> (8 * i));
  return bytes;
}

void PortSlot::clear() {
  // Taking the link out first leaves resetState nothing to keep, so the slot ends empty and the
  // link is closed only after the reset.
  std::unique_ptr<Link> old = std::move(link);
  resetState();
  if (old != nullptr) old->close();
}

void PortSlot::resetState() {
  // The link is moved aside because assigning a fresh PortSlot would destroy it.
  std::unique_ptr<Link> keep = std::move(link);
  *this = PortSlot{};
  link = std::move(keep);
}

}  // namespace pellowif
