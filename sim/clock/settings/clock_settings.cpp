#include "sim/clock/settings/clock_settings.h"

namespace velsim::clocks {

std::string settings_json(const ClockSettings&) { return "{}"; }

}  // namespace velsim::clocks
