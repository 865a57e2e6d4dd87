#include "machine/class_factory.h"

#include <array>

#include "automation/plugin_server.h"
#include "machine/machine_objects.h"

namespace velmora::machine {
namespace {

using automation::ClassId;
using automation::PluginClass;

template <typename I, auto make>
PluginClass entry(const char* name) {
  return {{ClassId(kClassIdOf<I>), std::string("Machine.") + name}, [] { return make(); }};
}

const std::array<PluginClass, 11>& classes() {
  static const std::array<PluginClass, 11> list{
      entry<IStafItem, newStafItem>("StafItem"),
      entry<IStafItems, newStafItems>("StafItems"),
      entry<IStafNoItem, newStafNoItem>("StafNoItem"),
      entry<IStafNoItems, newStafNoItems>("StafNoItems"),
      entry<IMsgItem, newMsgItem>("MsgItem"),
      entry<IMsgItems, newMsgItems>("MsgItems"),
      entry<IFPItem, newFPItem>("FPItem"),
      entry<IFPItems, newFPItems>("FPItems"),
      entry<IFPDataItem, newFPDataItem>("FPDataItem"),
      entry<IFPDataItems, newFPDataItems>("FPDataItems"),
      entry<IKQRecord, newKQRecord>("KQRecord"),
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

}  // namespace velmora::machine

using velmora::machine::classes;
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
    return automation::registerPluginClasses(classes(), &velmora::machine::anchor) ? 0 : 1;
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
