// The library's process-wide state in one place: the library-wide settings,
// the table of port slots, the current slot and the pacing of writes.
// Callers serialise their calls; nothing here takes a lock (the bulk
// reader's worker thread touches only its own slot's link).
#pragma once

#include <array>
#include <cstdint>

#include "pellowif/port_slot.h"
#include "pellowif/wire.h"

namespace pellowif {

struct LibrarySettings {
  int linkStyle = PW_STYLE_SERIAL;
  std::uint8_t endChar = wire::kDefaultEndChar;  // 0: none
  int idLength = 1;                               // bytes of a clock ID: 1 or 2
  int portTimeoutMs = wire::kDefaultPortTimeoutMs;
  int cardTimeoutMs = wire::kDefaultCardTimeoutMs;
  bool cmdVerify = true;  // library-wide copy
  int recordFrameSize = 32;
  int cardStyle = 0;
  bool autoTranslate = false;
  int lastError = 0;
};

// When and where the last raw write went, for the gaps between writes.
struct LastWrite {
  int handle = 0;
  std::uint64_t atMs = 0;
  bool gapsOn = true;
};

struct LibraryState {
  LibrarySettings settings;
  std::array<PortSlot, wire::kSlotCount> slots;
  std::uint8_t current = 0;
  LastWrite lastWrite;
};

LibraryState& lib();

}  // namespace pellowif
