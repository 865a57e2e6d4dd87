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
  return automation::createListedObject(classes(), classId);
}

}  // namespace velmora::machines

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::machines::classes, &velmora::machines::anchor)
