// The driver registry key (machine/driver_keys.h) as the driver base uses
// it, and the step from a key's class to a driver object: readDriverKey(root,
// model id) gives the key's GUID, createMachine(store, GUID) loads the
// plug-in that serves the class and returns the driver behind IMachine.
#pragma once

#include <memory>
#include <string_view>

#include "automation/registry_store.h"
#include "machine/driver_keys.h"
#include "machine/imachine.h"

namespace velmora::drivers {

using machine::deleteDriverKey;
using machine::DriverKey;
using machine::driverKeyPath;
using machine::kMachinesKey;
using machine::readDriverKey;
using machine::writeDriverKey;

// A driver object of the class named by `classText` (a class identifier or
// a ProgID registered in the store), asked for IMachine. Throws
// automation::ObjectCreationError.
std::shared_ptr<machine::IMachine> createMachine(const automation::RegistryStore& store,
                                                 std::string_view classText);

}  // namespace velmora::drivers
