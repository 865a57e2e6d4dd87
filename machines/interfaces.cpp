// Out-of-line destructors: the type information of every interface of the
// library lives in this library alone.
#include "machines/imac_item.h"
#include "machines/imachine_db.h"
#include "machines/iovk_machines.h"
#include "machines/iregister_machines.h"

namespace velmora::machines {

IRegisterMachine::~IRegisterMachine() = default;
IRegisterMachines::~IRegisterMachines() = default;
IMacItem::~IMacItem() = default;
IMachineDB::~IMachineDB() = default;
IOvkMachines::~IOvkMachines() = default;

}  // namespace velmora::machines
