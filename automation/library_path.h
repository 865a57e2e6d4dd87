// The file a piece of loaded code came from.
#pragma once

#include <string>

#include "automation/automation_api.h"

namespace velmora::automation {

// Absolute, resolved path of the shared object (or program) that contains
// `address`; empty when it cannot be told.
VELMORA_AUTOMATION_API std::string libraryPathOf(const void* address);

}  // namespace velmora::automation
