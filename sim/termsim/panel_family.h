// Access-control panels in termsim: "panel:1" (a newer panel at address 1),
// "panel:old:2" (an older one at 2), serial lines only; --modem puts a
// modem in front of every panel line; --records and --record-file fill
// every panel's record memory (see panel_family.cpp for the file's cards).
#pragma once

#include "sim/termsim/family.h"

namespace velsim::termsim {

void register_panel_family(FamilyRegistry& registry);

}  // namespace velsim::termsim
