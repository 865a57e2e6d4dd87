#pragma once

#include <cstdint>
#include <vector>

namespace termlink {

using Bytes = std::vector<std::uint8_t>;

}  // namespace termlink
