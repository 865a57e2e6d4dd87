// The JSON dumps of a panel's and a modem's state.
#pragma once

#include <string>
#include <string_view>

#include "sim/panel/modem.h"
#include "sim/panel/panel_device.h"

namespace velsim::panels {

std::string panel_state_json(const PanelDevice& panel, std::string_view where);
std::string modem_state_json(const Modem& modem, std::string_view where);

}  // namespace velsim::panels
