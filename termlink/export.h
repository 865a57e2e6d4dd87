// What every export shares: default visibility, and no exception crosses
// the boundary.
#pragma once

#include "platform/c_exports.h"

#define TERMLINK_EXPORT VELMORA_C_EXPORT

namespace termlink {

using velmora::platform::guarded;
using velmora::platform::textOf;

}  // namespace termlink
