// The IC card reader's and the consumption terminal's commands.
#include <array>

#include "sim/clock/commands.h"
#include "sim/clock/ic_cards/ic_card_handlers.h"

namespace velsim::clocks {

namespace {

using namespace ic_card_handlers;

// Each entry pairs a name with its route and handler. "ES" and "ET" also carry a fits predicate,
// which lets an ID-twice reading be told from the called-clock form. "CS", "CT" and "CU" are
// prefixes of other names here.
const std::array kCommands{
    Command{"CS", Route::Called, read_block},
    Command{"CSS", Route::Called, read_serial},
    Command{"CT", Route::Called, write_block},
    Command{"CTX", Route::Called, write_record_extended},
    Command{"ES", Route::IdTwiceOrCalled, read_key_or_state, fits_state_read},
    Command{"ET", Route::IdTwiceOrCalled, write_key_or_add_money, fits_money_addition},
    Command{"CNCJ", Route::Called, change_access_key},
    Command{"CNCK", Route::Called, sector_parameter},
    Command{"CIA", Route::Called, group_station},
    Command{"CIB", Route::Called, group_checks},
    Command{"CIU", Route::Called, zone_money},
    Command{"CU", Route::Called, consumption_value},
};

}  // namespace

// The returned span views the static table, so it stays valid for the whole program.
std::span<const Command> ic_card_commands() { return kCommands; }

}  // namespace velsim::clocks
