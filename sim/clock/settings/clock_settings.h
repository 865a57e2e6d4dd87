// What the host set on the clock: identity and client code, modes and
// values, messages and notices, manager card and codes, bells, periods and
// holidays, door and lock, right tables and state bits.
#pragma once

#include <string>

namespace velsim::clocks {

struct ClockSettings {};

// The state as a JSON object for the state dump.
std::string settings_json(const ClockSettings& state);

}  // namespace velsim::clocks
