// libzx30ocx.so: serves the ZX30P control by class identifier and ProgID;
// each control holds its own serial and network transport objects.
#include <array>

#include "automation/plugin_server.h"
#include "controls/zx30/name_images.h"
#include "controls/zx30/stand_in_transports.h"
#include "controls/zx30/zx30p.h"
#include "controls/zx30/zx30p_control.h"

namespace velmora::controls::zx30 {
namespace {

std::span<const automation::PluginClass> pluginClasses() {
  static const std::array<automation::PluginClass, 1> classes {{
      {{automation::ClassId(kZx30pClassId), kZx30pProgId, "Apartment"},
       [] {
         return automation::ObjectRef(
             std::make_shared<ZX30PCtrl>(makeSerialTransport(), makeNetworkTransport(), displayTextRenderer()));
       }},
  }};
  return classes;
}

const int kAnchor = 0;

}  // namespace
}  // namespace velmora::controls::zx30

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::controls::zx30::pluginClasses, &velmora::controls::zx30::kAnchor)
