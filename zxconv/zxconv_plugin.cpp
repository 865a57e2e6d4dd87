// libzxconv.so: serves the template converter control by class identifier
// and ProgID.
#include <array>

#include "automation/plugin_server.h"
#include "zxconv/zxconv.h"
#include "zxconv/zxconv_control.h"

namespace velmora::zxconv {
namespace {

std::span<const automation::PluginClass> pluginClasses() {
  static const std::array<automation::PluginClass, 1> classes {{
      {{automation::ClassId(kZxconvClassId), kZxconvProgId, "Apartment"},
       [] { return automation::ObjectRef(std::make_shared<ZXCONVCtrl>()); }},
  }};
  return classes;
}

const int kAnchor = 0;

}  // namespace
}  // namespace velmora::zxconv

VELMORA_CLASS_LIBRARY_EXPORTS(velmora::zxconv::pluginClasses, &velmora::zxconv::kAnchor)
