// The class factory of the library: every class has a fixed class
// identifier, kClassId of the interface it implements, and the ProgID
// "Machines." + class name.
//
// libmachines.so is also a plug-in: it exports the factory and
// self-registration entry points of automation/plugin_abi.h, so that its
// classes can be created through the registry store as well.
#pragma once

#include <memory>

#include "automation/class_factory.h"
#include "machines/imac_item.h"
#include "machines/imachine_db.h"
#include "machines/iovk_machines.h"
#include "machines/iregister_machines.h"
#include "machines/machines_api.h"

namespace velmora::machines {

VELMORA_CLASS_FACTORY_API(VELMORA_MACHINES_API)

}  // namespace velmora::machines
