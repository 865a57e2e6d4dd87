// Fingerprint terminals in termsim. On a serial line "zx47v:MACHINE[:MODEL]"
// (MACHINE 1..255); on a LAN endpoint "zx47v:MODEL", listening on port
// 5005. MODEL is a kind (101, 102, 201, 202) or a product code written
// 0xNNNN (an unlisted one makes a terminal the host does not know);
// without one, 202. --records N gives every terminal N general and N
// management records and N enrolments (see sim/fingerprint/records.h);
// --modem puts a dial-up modem in front of every fingerprint line.
// ZX30P terminals: "zx30p:MACHINE[:KIND]" on a serial line, "zx30p[:KIND]"
// on a LAN endpoint (no login), KIND 1-4, 3 by default; --punch-every makes
// them verify a user, pushed to the host while on-line reporting is on.
#pragma once

#include "sim/termsim/family.h"

namespace velsim::termsim {

void register_fingerprint_family(FamilyRegistry &registry);

}  // namespace velsim::termsim
