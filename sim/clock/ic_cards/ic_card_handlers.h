// Handlers of the IC card and consumption commands, and the pieces they
// share; the table is in ic_card_commands.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/clock/commands.h"

namespace velsim::clocks::ic_card_handlers {

// The card reader: blocks, serial number, record writes, keys, sector
// parameters and the reader configuration.
void read_block(CommandCall& call);          // "CS"
void write_block(CommandCall& call);         // "CT"
void write_record_extended(CommandCall& call);  // "CTX"
void read_serial(CommandCall& call);         // "CSS"
void read_key_or_state(CommandCall& call);   // "ES"
void write_key_or_add_money(CommandCall& call);  // "ET"
void change_access_key(CommandCall& call);   // "CNCJ"
void sector_parameter(CommandCall& call);    // "CNCK"
bool fits_state_read(std::string_view rest);
bool fits_money_addition(std::string_view rest);

// Consumption values and group lists.
void consumption_value(CommandCall& call);   // "CU" family
void zone_money(CommandCall& call);          // "CIU"
void group_station(CommandCall& call);       // "CIA"
void group_checks(CommandCall& call);        // "CIB"

}  // namespace velsim::clocks::ic_card_handlers
