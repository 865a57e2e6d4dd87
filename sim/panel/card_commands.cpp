// Cards with their PINs and classes, expiry dates, keys and alarm PINs.
#include <algorithm>
#include <array>

#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

HandlerResult send_card(PanelState& s, ByteView d) {
  // The request holds site byte 0, card number bytes 1-2, PIN bytes 3-4 and class byte 5; sending
  // the same card again overwrites it.
  s.cards[key_at(d)] = StoredCard{{d[3], d[4]}, d[5]};
  return accepted();
}
HandlerResult delete_card(PanelState& s, ByteView d) {
  // Removing a card that is not stored is still accepted.
  s.cards.erase(key_at(d));
  return accepted();
}
HandlerResult read_card(PanelState& s, ByteView d) {
  const auto found = s.cards.find(key_at(d));
  // An unknown card answers nothing_left. A found card echoes the site and number bytes as they
  // came.
  if (found == s.cards.end()) return nothing_left();
  const auto& card = found->second;
  return reply(wire::kReadCard, {d[0], d[1], d[2], card.pin[0], card.pin[1], card.card_class});
}

HandlerResult send_expiry(PanelState& s, ByteView d) {
  // The three date bytes 3-5 are kept as they came.
  s.expiry[key_at(d)] = {d[3], d[4], d[5]};
  return accepted();
}
HandlerResult read_expiry(PanelState& s, ByteView d) {
  const auto found = s.expiry.find(key_at(d));
  if (found == s.expiry.end()) return nothing_left();
  const auto& date = found->second;
  return reply(wire::kReadExpiry, {d[0], d[1], d[2], date[0], date[1], date[2]});
}
HandlerResult delete_expiry(PanelState& s, ByteView d) {
  s.expiry.erase(key_at(d));
  return accepted();
}

HandlerResult change_key(PanelState& s, ByteView d) {
  std::array<std::uint8_t, 6> key{};
  // Byte 0 chooses the key slot and the following bytes fill it. The array starts zeroed, so
  // shorter data leaves zeros at the end.
  std::copy(d.begin() + 1, d.end(), key.begin());
  s.keys[d[0]] = key;
  return accepted();
}
// One or two 2-byte PINs, then the flag character.
HandlerResult alarm_pins(PanelState& s, ByteView d) {
  s.alarm_pins.clear();
  // The loop stops before the final byte, so the flag is never taken as a PIN: 5 bytes give two
  // PINs and 3 give one.
  for (std::size_t at = 0; at + 2 < d.size(); at += 2) {
    s.alarm_pins.push_back(Bytes(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 2));
  }
  s.alarm_pin_flag = d.back();
  return accepted();
}

}  // namespace velsim::panels::handlers
