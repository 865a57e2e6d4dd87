/*
 * Maps each command byte the panels know to the data lengths its request may carry on the older
 * and the newer generation, and to the handler that carries it out. The table is built on the
 * first lookup and then searched by byte. LineSession frames requests by these lengths and passes
 * the found Command to PanelDevice::run, which calls its handler under the panel's lock.
 */
#include "sim/panel/commands.h"

#include <algorithm>

#include "sim/panel/command_handlers.h"

namespace velsim::panels {

namespace {

using namespace handlers;

// Command byte, data lengths on the older and the newer panel, handler.
std::vector<Command> make_table() {
  // Each length list must be nonempty and ascending, because LineSession::take tries the shortest
  // first and reads front() and back(). Only kBuzzer (4 bytes older, 1 newer) and kAlarmInputs (7
  // older, 1 newer) differ between generations. kAlarmPins, kLine1 and kRecord have a short and a
  // long form. For kLine1, 17 is a bitmap frame of 16 bytes plus a counter and 20 is a text line;
  // line1 tells the two apart by size.
  return {
      {wire::kPoll, {0}, {0}, poll},
      {wire::kAccepted, {0}, {0}, acknowledged},
      {wire::kRejected, {0}, {0}, not_acknowledged},
      {wire::kResetControl, {2}, {2}, reset<wire::kResetControl>},
      {wire::kResetAlarm, {0}, {0}, reset<wire::kResetAlarm>},
      {wire::kResetPanel, {1}, {1}, reset<wire::kResetPanel>},
      {wire::kOpenDoor, {0}, {0}, reset<wire::kOpenDoor>},
      {wire::kClearHolidays, {0}, {0}, clear_holidays},
      {wire::kDeleteTransactions, {0}, {0}, delete_transactions},
      {wire::kDeleteCards, {0}, {0}, delete_cards},
      {wire::kTransactionCount, {0}, {0}, transaction_count},
      {wire::kCardCount, {0}, {0}, card_count},
      {wire::kTransactionCapacity, {0}, {0}, transaction_capacity},
      {wire::kCardCapacity, {0}, {0}, card_capacity},
      {wire::kUnreadCounts, {0}, {0}, unread_counts},
      {wire::kReadDoorRelayTime, {0}, {0}, read_relay_time},
      {wire::kReadDoorOpenTime, {0}, {0}, read_open_time},
      {wire::kReadAdjust, {0}, {0}, read_adjust},
      {wire::kVersion, {0}, {0}, read_version},
      {wire::kMode, {0}, {0}, read_mode},
      {wire::kReadTime, {0}, {0}, read_time},
      {wire::kSetTime, {7}, {7}, set_time},
      {wire::kSetCardCapacity, {2}, {2}, set_card_capacity},
      {wire::kSetDoorRelayTime, {1}, {1}, set_relay_time},
      {wire::kSetDoorOpenTime, {2}, {2}, set_open_time},
      {wire::kSetDebounce, {2}, {2}, plain_setting<wire::kSetDebounce>},
      {wire::kSetAdjust, {1}, {1}, set_adjust},
      {wire::kSetAutoOpen, {3}, {3}, plain_setting<wire::kSetAutoOpen>},
      {wire::kReadAutoOpen, {0}, {0}, read_auto_open},
      {wire::kSetPasswordControl, {2}, {2}, plain_setting<wire::kSetPasswordControl>},
      {wire::kEnablePass, {2}, {2}, plain_setting<wire::kEnablePass>},
      {wire::kSetAntiPassback, {2}, {2}, plain_setting<wire::kSetAntiPassback>},
      {wire::kInterface, {1}, {1}, interface},
      {wire::kBuzzer, {4}, {1}, buzzer},
      {wire::kAlarmInputs, {7}, {1}, alarm_inputs},
      {wire::kSetPlid, {3}, {3}, plain_setting<wire::kSetPlid>},
      {wire::kSetWiegand, {5}, {5}, plain_setting<wire::kSetWiegand>},
      {wire::kSetFacility, {10}, {10}, plain_setting<wire::kSetFacility>},
      {wire::kReadFacility, {0}, {0}, read_facility},
      {wire::kSendCard, {6}, {6}, send_card},
      {wire::kDeleteCard, {3}, {3}, delete_card},
      {wire::kReadCard, {3}, {3}, read_card},
      {wire::kSendExpiry, {6}, {6}, send_expiry},
      {wire::kReadExpiry, {3}, {3}, read_expiry},
      {wire::kDeleteExpiry, {3}, {3}, delete_expiry},
      {wire::kSetTimeZone, {18}, {18}, set_time_zone},
      {wire::kReadTimeZone, {2}, {2}, read_time_zone},
      {wire::kSetSpecialZone, {10}, {10}, set_special_zone},
      {wire::kSetHoliday, {2}, {2}, set_holiday},
      {wire::kReadHoliday, {0}, {0}, read_holiday},
      {wire::kChangeKey, {7}, {7}, change_key},
      {wire::kAlarmPins, {3, 5}, {3, 5}, alarm_pins},
      {wire::kReadMemory, {2}, {2}, read_memory},
      {wire::kReadRam, {3}, {3}, read_ram},
      {wire::kLine1, {17, 20}, {17, 20}, line1},
      {wire::kLine2, {20}, {20}, line2},
      {wire::kStatusBitmap, {18}, {18}, status_bitmap},
      {wire::kDrawBitmap, {18}, {18}, draw_bitmap},
      {wire::kRecord, {0, 2}, {0, 2}, read_record},
  };
}

}  // namespace

// The function-local static is built once, even with concurrent first callers, and lives until the
// program ends, so the returned pointer never dangles; an unknown byte gives nullptr after a
// linear scan.
const Command* find_command(std::uint8_t byte) {
  static const std::vector<Command> table = make_table();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.byte == byte; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace velsim::panels
