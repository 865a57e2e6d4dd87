/*
 * Builds the library's class factory under the name "Machines", pairing five interfaces with their
 * constructors and class names, and sends createObject through it. The factory is a function-local
 * static, so it is built on first use. createObject and the exported plug-in entry points share
 * that one instance.
 */
#include "machines/class_factory.h"

#include "machines/machines_objects.h"

namespace velmora::machines {

using automation::FactoryClass;

static const automation::ClassFactory& factory() {
  static const automation::ClassFactory classes("Machines", FactoryClass<IOvkMachines, newOvkMachines>{"OvkMachines"},
                                                FactoryClass<IMacItem, newMacItem>{"MacItem"},
                                                FactoryClass<IMachineDB, newMachineDB>{"MachineDB"},
                                                FactoryClass<IRegisterMachine, newRegisterMachine>{"RegisterMachine"},
                                                FactoryClass<IRegisterMachines, newRegisterMachines>{"RegisterMachines"});
  return classes;
}

automation::ObjectRef createObject(const automation::ClassId& classId) { return factory().create(classId); }

}  // namespace velmora::machines

// The plug-in entry points are bound to factory(), the same instance createObject uses.
VELMORA_CLASS_FACTORY_EXPORTS(velmora::machines::factory)
