// Settings and the queries that read them back: card capacity, door times,
// adjust, auto-open, the flag sets of either generation, facility codes.
#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

namespace {

// Above the panel's capacity the panel keeps its largest and answers 0xF8.
constexpr std::uint16_t kMostCards = 20000;

// Before the first 0xBF / 0xA4: flag '0' and zeros.
const Bytes kNoAutoOpen{'0', 0, 0};
const Bytes kNoFacility{'0', 0, 0, 0, 0, 0, 0, 0, 0, 0};

HandlerResult read_back(const PanelState& s, std::uint8_t setting, std::uint8_t query, const Bytes& before_any) {
  const auto found = s.settings.find(setting);
  return reply(query, found == s.settings.end() ? before_any : found->second);
}

}  // namespace

HandlerResult set_card_capacity(PanelState& s, ByteView d) {
  const auto wanted = card_number(d, 0);
  store(s, wire::kSetCardCapacity, d);
  s.card_capacity = std::min(wanted, kMostCards);
  return wanted > kMostCards ? Answer{wire::kOverCapacity, {}} : accepted();
}
HandlerResult set_relay_time(PanelState& s, ByteView d) {
  s.door_relay_time = d[0];
  return store(s, wire::kSetDoorRelayTime, d);
}
HandlerResult set_open_time(PanelState& s, ByteView d) {
  s.door_open_time = {d[0], d[1]};
  return store(s, wire::kSetDoorOpenTime, d);
}
HandlerResult set_adjust(PanelState& s, ByteView d) {
  s.adjust = d[0];
  return store(s, wire::kSetAdjust, d);
}
HandlerResult read_auto_open(PanelState& s, ByteView) {
  return read_back(s, wire::kSetAutoOpen, wire::kReadAutoOpen, kNoAutoOpen);
}
HandlerResult interface(PanelState& s, ByteView d) {
  s.interface_flags = flags_of(s, d, 2);
  return store(s, wire::kInterface, d);
}
HandlerResult buzzer(PanelState& s, ByteView d) {
  s.buzzer_flags = flags_of(s, d, 4);
  return store(s, wire::kBuzzer, d);
}
HandlerResult alarm_inputs(PanelState& s, ByteView d) {
  s.alarm_flags = flags_of(s, d, 7);
  return store(s, wire::kAlarmInputs, d);
}
HandlerResult read_facility(PanelState& s, ByteView) {
  return read_back(s, wire::kSetFacility, wire::kReadFacility, kNoFacility);
}

}  // namespace velsim::panels::handlers
