// Constructors of the library's classes, for the class factory (not
// exported).
#pragma once

#include <memory>

#include "machines/imac_item.h"
#include "machines/imachine_db.h"
#include "machines/iovk_machines.h"
#include "machines/iregister_machines.h"

namespace velmora::machines {

std::shared_ptr<IRegisterMachine> newRegisterMachine();
std::shared_ptr<IRegisterMachines> newRegisterMachines();
// A stand-alone item, reading the driver registry of the process's store.
std::shared_ptr<IMacItem> newMacItem();
std::shared_ptr<IMachineDB> newMachineDB();
std::shared_ptr<IOvkMachines> newOvkMachines();

}  // namespace velmora::machines
