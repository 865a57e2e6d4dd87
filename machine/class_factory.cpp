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
  return automation::createListedObject(classes(), classId);
}

}  // namespace velmora::machine

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::machine::classes, &velmora::machine::anchor)
