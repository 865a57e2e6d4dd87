// The JSON dump of a panel's state.
#pragma once

#include <string>
#include <string_view>

#include "sim/panel/panel_device.h"

namespace velsim::panels {

std::string panel_state_json(const PanelDevice& panel, std::string_view where);

}  // namespace velsim::panels
