// libzxfontocx.so: serves the display text control by class identifier and
// ProgID.
#include <array>

#include "automation/plugin_server.h"
#include "zxfont/zxfont.h"
#include "zxfont/zxfont_control.h"

namespace velmora::zxfont {
namespace {

std::span<const automation::PluginClass> pluginClasses() {
  static const std::array<automation::PluginClass, 1> classes {{
      {{automation::ClassId(kZxfontClassId), kZxfontProgId, "Apartment"},
       [] { return automation::ObjectRef(std::make_shared<ZXFONTCtrl>()); }},
  }};
  return classes;
}

const int kAnchor = 0;

}  // namespace
}  // namespace velmora::zxfont

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::zxfont::pluginClasses, &velmora::zxfont::kAnchor)
