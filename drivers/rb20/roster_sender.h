// Sends a staff list to the terminal's name list: the list cleared, then
// two passes of the bulk transfer, each name tried up to three times.
#pragma once

#include <memory>

#include "machine/collections.h"

namespace velmora::drivers::rb20 {

// False when the list could not be cleared, a transfer could not begin, or
// more than 8 name attempts failed in all.
bool sendRoster(int machine, int port, const std::shared_ptr<machine::IStafItems>& stafs);

// The name as the terminal shows it: GBK ('?' for a character it has no
// form for), at most its first 8 bytes.
std::string terminalName(const std::string& utf8);

}  // namespace velmora::drivers::rb20
