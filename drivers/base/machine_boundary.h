// The IMachine boundary: what a client holds is the driver object behind a
// wrapper through which every call passes unchanged, except that an
// exception escaping the driver reaches the client as an
// automation::AutomationError whose source is the driver's ProgID and
// whose description is the exception's message.
#pragma once

#include <memory>
#include <string>

#include "machine/imachine.h"

namespace velmora::drivers {

std::shared_ptr<machine::IMachine> behindBoundary(std::shared_ptr<machine::IMachine> driver,
                                                  std::string progId);

}  // namespace velmora::drivers
