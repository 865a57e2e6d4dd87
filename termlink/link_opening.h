// What opening a link gave: the link, or why there is none. The caller turns
// the outcome into the library's last error.
#pragma once

#include <memory>

#include "termlink/link_table.h"

namespace termlink {

enum class OpenOutcome {
  Opened,
  PortUnavailable,  // no port of the search could be opened and set up
  NoEchoReply,      // the address is not one, or the terminal did not answer the echo
  ConnectFailed,    // the TCP connection could not be made
};

struct LinkOpening {
  std::unique_ptr<Link> link;
  OpenOutcome outcome = OpenOutcome::Opened;
};

}  // namespace termlink
