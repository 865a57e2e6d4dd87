// libzx47ocx.so: serves the ZX47V control by class identifier and ProgID.
#include <array>

#include "automation/plugin_server.h"
#include "controls/zx47/process_links.h"
#include "controls/zx47/zx47v.h"
#include "controls/zx47/zx47v_control.h"

namespace velmora::controls::zx47 {
namespace {

// Lists one apartment-threaded class. Each creation makes a new ZX47VCtrl on the process links,
// and the static array keeps the returned span valid.
std::span<const automation::PluginClass> pluginClasses() {
  static const std::array<automation::PluginClass, 1> classes {{
      {{automation::ClassId(kZx47vClassId), kZx47vProgId, "Apartment"},
       [] { return automation::ObjectRef(std::make_shared<ZX47VCtrl>(processLinks())); }},
  }};
  return classes;
}

// Its address goes to the export macro together with the class list.
const int kAnchor = 0;

}  // namespace
}  // namespace velmora::controls::zx47

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::controls::zx47::pluginClasses, &velmora::controls::zx47::kAnchor)
