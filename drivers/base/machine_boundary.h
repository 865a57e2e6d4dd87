// The IMachine boundary: what a client holds is the driver object behind a
// wrapper through which every call passes unchanged, except that an
// exception escaping the driver reaches the client as an
// automation::AutomationError whose source is the driver's ProgID and
// whose description is the exception's message.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "machine/imachine.h"

namespace velmora::drivers {

// `progId` is kept as it is: a text that lives as long as the library
// (the plug-in's own ProgID).
std::shared_ptr<machine::IMachine> behindBoundary(std::shared_ptr<machine::IMachine> driver,
                                                  std::string_view progId);

}  // namespace velmora::drivers
