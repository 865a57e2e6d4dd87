// Time zones, special zones and the holiday list with its pointer.
#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

HandlerResult set_time_zone(PanelState& s, ByteView d) {
  s.time_zones[{d[0], d[1]}] = Bytes(d.begin() + 2, d.end());
  return accepted();
}
HandlerResult read_time_zone(PanelState& s, ByteView d) {
  const auto found = s.time_zones.find({d[0], d[1]});
  if (found == s.time_zones.end()) return nothing_left();
  Bytes data{d[0], d[1]};
  append(data, found->second);
  return reply(wire::kReadTimeZone, data);
}
HandlerResult set_special_zone(PanelState& s, ByteView d) {
  s.special_zones[{d[0], d[1]}] = Bytes(d.begin() + 2, d.end());
  return accepted();
}

HandlerResult set_holiday(PanelState& s, ByteView d) {
  s.holidays.push_back({d[0], d[1]});
  return accepted();
}
// The entry at the holiday pointer; the host's acknowledgement moves past
// it. After "nothing left" the next read starts the list again.
HandlerResult read_holiday(PanelState& s, ByteView) {
  if (s.holiday_pointer >= s.holidays.size()) {
    s.holiday_pointer = 0;
    s.awaited = AwaitedAck::None;
    return nothing_left();
  }
  s.awaited = AwaitedAck::Holiday;
  const auto& h = s.holidays[s.holiday_pointer];
  return reply(wire::kReadHoliday, {h[0], h[1]});
}

}  // namespace velsim::panels::handlers
