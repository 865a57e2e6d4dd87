/*
 * Builds, on first use, one table of the library's eleven classes (five items, five collections
 * and KQRecord), each paired with its creation function. createObject and the exported factory
 * entry points both read that same table. The function-local static is built once, on the first
 * call from either path.
 */
#include "machine/class_factory.h"

#include "machine/machine_objects.h"

namespace velmora::machine {

using automation::FactoryClass;

static const automation::ClassFactory& factory() {
  static const automation::ClassFactory classes(
      "Machine", FactoryClass<IStafItem, newStafItem>{"StafItem"}, FactoryClass<IStafItems, newStafItems>{"StafItems"},
      FactoryClass<IStafNoItem, newStafNoItem>{"StafNoItem"}, FactoryClass<IStafNoItems, newStafNoItems>{"StafNoItems"},
      FactoryClass<IMsgItem, newMsgItem>{"MsgItem"}, FactoryClass<IMsgItems, newMsgItems>{"MsgItems"},
      FactoryClass<IFPItem, newFPItem>{"FPItem"}, FactoryClass<IFPItems, newFPItems>{"FPItems"},
      FactoryClass<IFPDataItem, newFPDataItem>{"FPDataItem"}, FactoryClass<IFPDataItems, newFPDataItems>{"FPDataItems"},
      FactoryClass<IKQRecord, newKQRecord>{"KQRecord"});
  return classes;
}

// Every lookup goes through factory(), so this call and the exported entry points always resolve a
// class identifier the same way.
automation::ObjectRef createObject(const automation::ClassId& classId) { return factory().create(classId); }

}  // namespace velmora::machine

VELMORA_CLASS_FACTORY_EXPORTS(velmora::machine::factory)
