// Card attendance terminals in termsim: "new:1" / "old:2" on serial lines,
// "new" / "old" on LAN endpoints (port 1024).
#pragma once

#include "sim/termsim/family.h"

namespace velsim::termsim {

void register_card_family(FamilyRegistry& registry);

}  // namespace velsim::termsim
