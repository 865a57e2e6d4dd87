#include "machines/class_factory.h"

#include <array>

#include "automation/plugin_server.h"
#include "machines/machines_objects.h"

namespace velmora::machines {
namespace {

using automation::ClassId;
using automation::PluginClass;

template <typename I, auto make>
PluginClass entry(const char* name) {
  return {{ClassId(kClassIdOf<I>), std::string("Machines.") + name}, [] { return make(); }};
}

const std::array<PluginClass, 5>& classes() {
  static const std::array<PluginClass, 5> list{
      entry<IOvkMachines, newOvkMachines>("OvkMachines"),
      entry<IMacItem, newMacItem>("MacItem"),
      entry<IMachineDB, newMachineDB>("MachineDB"),
      entry<IRegisterMachine, newRegisterMachine>("RegisterMachine"),
      entry<IRegisterMachines, newRegisterMachines>("RegisterMachines"),
  };
  return list;
}

const char anchor = 0;  // an address inside this library

}  // namespace

automation::ObjectRef createObject(const ClassId& classId) {
  for (const PluginClass& c : classes()) {
    if (c.server.classId == classId) return c.create();
  }
  return nullptr;
}

}  // namespace velmora::machines

using velmora::machines::classes;
namespace automation = velmora::automation;

VELMORA_PLUGIN_EXPORT int VelCreateObject(const char* classId, automation::ObjectRef* object) {
  try {
    return automation::createPluginObject(classes(), classId, object);
  } catch (...) {
    return automation::kPluginFailed;
  }
}

VELMORA_PLUGIN_EXPORT int DllRegisterServer() {
  try {
    return automation::registerPluginClasses(classes(), &velmora::machines::anchor) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

VELMORA_PLUGIN_EXPORT int DllUnregisterServer() {
  try {
    return automation::unregisterPluginClasses(classes()) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}
