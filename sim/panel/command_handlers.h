// The handlers of the command table, one group a file: panel control,
// counters and clock; settings; cards, keys and PINs; time zones and
// holidays; memory; display; records and the host's acknowledgements.
#pragma once

#include "sim/panel/answers.h"

namespace velsim::panels::handlers {

// control_commands.cpp
HandlerResult poll(PanelState& s, ByteView d);
// One template serves every reset command. Each instance counts the reset and keeps the request
// bytes under its command code.
template <std::uint8_t Command>
HandlerResult reset(PanelState& s, ByteView d) {
  ++s.resets;
  // Only the panel reset reads data byte 0 as its mode, so that request needs at least one byte.
  // The test is on a template constant, so other instances skip it.
  if (Command == wire::kResetPanel) s.reset_mode = d[0];
  return store(s, Command, d);
}
// Each handler takes the panel state and the request's data and returns an optional Answer built
// from the helpers in answers.h.
HandlerResult clear_holidays(PanelState& s, ByteView d);
HandlerResult delete_transactions(PanelState& s, ByteView d);
HandlerResult delete_cards(PanelState& s, ByteView d);
HandlerResult transaction_count(PanelState& s, ByteView d);
HandlerResult card_count(PanelState& s, ByteView d);
HandlerResult transaction_capacity(PanelState& s, ByteView d);
HandlerResult card_capacity(PanelState& s, ByteView d);
HandlerResult unread_counts(PanelState& s, ByteView d);
HandlerResult read_relay_time(PanelState& s, ByteView d);
HandlerResult read_open_time(PanelState& s, ByteView d);
HandlerResult read_adjust(PanelState& s, ByteView d);
HandlerResult read_version(PanelState& s, ByteView d);
HandlerResult read_mode(PanelState& s, ByteView d);
HandlerResult read_time(PanelState& s, ByteView d);
HandlerResult set_time(PanelState& s, ByteView d);

// setting_commands.cpp
HandlerResult set_card_capacity(PanelState& s, ByteView d);
HandlerResult set_relay_time(PanelState& s, ByteView d);
HandlerResult set_open_time(PanelState& s, ByteView d);
HandlerResult set_adjust(PanelState& s, ByteView d);
HandlerResult read_auto_open(PanelState& s, ByteView d);
HandlerResult interface(PanelState& s, ByteView d);
HandlerResult buzzer(PanelState& s, ByteView d);
HandlerResult alarm_inputs(PanelState& s, ByteView d);
HandlerResult read_facility(PanelState& s, ByteView d);

// card_commands.cpp
HandlerResult send_card(PanelState& s, ByteView d);
HandlerResult delete_card(PanelState& s, ByteView d);
HandlerResult read_card(PanelState& s, ByteView d);
HandlerResult send_expiry(PanelState& s, ByteView d);
HandlerResult read_expiry(PanelState& s, ByteView d);
HandlerResult delete_expiry(PanelState& s, ByteView d);
HandlerResult change_key(PanelState& s, ByteView d);
HandlerResult alarm_pins(PanelState& s, ByteView d);

// zone_holiday_commands.cpp
HandlerResult set_time_zone(PanelState& s, ByteView d);
HandlerResult read_time_zone(PanelState& s, ByteView d);
HandlerResult set_special_zone(PanelState& s, ByteView d);
HandlerResult set_holiday(PanelState& s, ByteView d);
HandlerResult read_holiday(PanelState& s, ByteView d);

// memory_commands.cpp
HandlerResult read_memory(PanelState& s, ByteView d);
HandlerResult read_ram(PanelState& s, ByteView d);

// display_commands.cpp
HandlerResult line1(PanelState& s, ByteView d);
HandlerResult line2(PanelState& s, ByteView d);
HandlerResult status_bitmap(PanelState& s, ByteView d);
HandlerResult draw_bitmap(PanelState& s, ByteView d);

// record_commands.cpp
HandlerResult read_record(PanelState& s, ByteView d);
HandlerResult acknowledged(PanelState& s, ByteView d);
HandlerResult not_acknowledged(PanelState& s, ByteView d);

}  // namespace velsim::panels::handlers
