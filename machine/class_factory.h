// The class factory of the library: every class has a fixed class
// identifier, kClassId of the interface it implements, and the ProgID
// "Machine." + class name. Callers create the collections they pass to
// drivers here; drivers create KQRecord objects here (by its class
// identifier).
//
// libmachine.so is also a plug-in: it exports the factory and
// self-registration entry points of automation/plugin_abi.h, so that its
// classes can be created through the registry store as well.
#pragma once

#include <memory>

#include "automation/class_factory.h"
#include "machine/collections.h"
#include "machine/kq_record.h"
#include "machine/machine_api.h"

namespace velmora::machine {

VELMORA_CLASS_FACTORY_API(VELMORA_MACHINE_API)

}  // namespace velmora::machine
