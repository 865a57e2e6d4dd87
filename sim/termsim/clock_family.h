// Time clocks in termsim: "547:1" (model 547, clock ID 1) on serial lines,
// "547" or "547:9" on LAN endpoints (port 5005).
#pragma once

#include "sim/termsim/family.h"

namespace velsim::termsim {

void register_clock_family(FamilyRegistry& registry);

}  // namespace velsim::termsim
