// The class factory of the library: every class has a fixed class
// identifier and the ProgID "Machines." + class name.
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

namespace velmora::automation {
template <> inline constexpr const char* kClassIdOf<machines::IOvkMachines> = "{3E0F6D2A-5B1C-4F47-9D8E-2A61C7B4E915}";
template <> inline constexpr const char* kClassIdOf<machines::IMacItem> = "{8C2B7E41-0D9A-4B3F-A6E5-71F3D2C8B064}";
template <> inline constexpr const char* kClassIdOf<machines::IMachineDB> = "{B5A41F93-6E27-4C08-8B1D-D94E0A3F6C72}";
template <> inline constexpr const char* kClassIdOf<machines::IRegisterMachine> = "{F17D3C58-A4E2-4960-B7C1-3E8D5A0F2B96}";
template <> inline constexpr const char* kClassIdOf<machines::IRegisterMachines> = "{4A9E0B67-C3D1-4E85-9F2A-6B7C1D8E3F40}";
}  // namespace velmora::automation

namespace velmora::machines {

VELMORA_CLASS_FACTORY_API(VELMORA_MACHINES_API)

}  // namespace velmora::machines
