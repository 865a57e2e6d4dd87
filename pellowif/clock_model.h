// What the library knows of the clock on a slot: model, reader type and
// firmware version, cached once identified, and the version order derived
// from them.
#pragma once

#include <optional>
#include <string>

#include "pellowif/port_slot.h"

namespace pellowif::clock_model {

// The identification string (data query "CK"); the serial receive side is
// purged afterwards.
std::optional<std::string> queryIdentification(PortSlot& slot);

// GetClockVersionOrd.
int versionOrder(PortSlot& slot, bool useCache);

struct Model {
  int model = 0;
  double version = 0;
  int readerType = 0;
};

// GetClockModel: the cached model or a fresh identification; also sets the
// record frame size.
std::optional<Model> get(PortSlot& slot);

// SetClockModel: stores the model without asking the clock.
void set(PortSlot& slot, int model, double version, int readerType);

// ReadClientCode: data query "CH5", guarded by its capability bit; the
// code is kept in the slot.
std::optional<int> readClientCode(PortSlot& slot);

}  // namespace pellowif::clock_model
