// The links of this process: the network transport and the serial
// transport, both shared objects found beside the plug-in.
#pragma once

#include <memory>

#include "controls/zx47/terminal_link.h"

namespace velmora::controls::zx47 {

// The one set every control of the process shares (its open flags and
// block size are the process-wide ones).
std::shared_ptr<TerminalLinks> processLinks();

}  // namespace velmora::controls::zx47
