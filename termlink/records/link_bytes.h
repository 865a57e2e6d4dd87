// Single control bytes of old-type dialogues, sent on the current link.
#pragma once

#include <cstdint>
#include <span>

#include "termlink/link.h"

namespace termlink::records {

inline bool sendByte(std::uint8_t byte) { return writeLink(std::span(&byte, 1)); }

}  // namespace termlink::records
