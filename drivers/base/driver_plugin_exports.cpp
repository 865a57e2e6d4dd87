// The plug-in exports of a driver library.
//
// DllRegisterServer records the driver class (so that it can be created by
// class identifier) and then writes the driver registry key; a failure
// while writing the key is ignored, the key is then simply missing.
// DllUnregisterServer removes the key first (failures ignored), then the
// class records.
#include <array>
#include <filesystem>

#include "automation/library_path.h"
#include "automation/plugin_server.h"
#include "drivers/base/driver_plugin.h"
#include "drivers/base/driver_registry_key.h"
#include "drivers/base/machine_boundary.h"

namespace velmora::drivers {
namespace {

using automation::PluginClass;

const char anchor = 0;  // an address inside this library

const std::array<PluginClass, 1>& pluginClasses() {
  static const std::array<PluginClass, 1> classes = [] {
    const DriverPlugin& plugin = driverPlugin();
    return std::array<PluginClass, 1>{
        PluginClass{{plugin.registration.classId, plugin.progId, plugin.threadingModel},
                    [&plugin] { return behindBoundary(plugin.create(), plugin.progId); }}};
  }();
  return classes;
}

void writeOwnDriverKey() noexcept {
  try {
    const DriverRegistration& r = driverPlugin().registration;
    const std::string folder =
        std::filesystem::path(automation::libraryPathOf(&anchor)).parent_path().string() + "/";
    const DriverKey values{r.name,   r.description,      r.classId.text(),
                           libraryFileVersion(), folder, r.manufacturerId,
                           r.manufacturerName,    r.use232};
    automation::RegistryStore::system().update(
        [&](automation::RegistryKey& root) { writeDriverKey(root, r.modelId, values); });
  } catch (...) {
  }
}

void deleteOwnDriverKey() noexcept {
  try {
    const std::string modelId = driverPlugin().registration.modelId;
    automation::RegistryStore::system().update(
        [&](automation::RegistryKey& root) { deleteDriverKey(root, modelId); });
  } catch (...) {
  }
}

}  // namespace
}  // namespace velmora::drivers

using namespace velmora::drivers;

VELMORA_PLUGIN_EXPORT int VelCreateObject(const char* classId, velmora::automation::ObjectRef* object) {
  try {
    return velmora::automation::createPluginObject(pluginClasses(), classId, object);
  } catch (...) {
    return velmora::automation::kPluginFailed;
  }
}

VELMORA_PLUGIN_EXPORT int DllRegisterServer() {
  try {
    if (!velmora::automation::registerPluginClasses(pluginClasses(), &anchor)) return 1;
  } catch (...) {
    return 1;
  }
  writeOwnDriverKey();
  return 0;
}

VELMORA_PLUGIN_EXPORT int DllUnregisterServer() {
  deleteOwnDriverKey();
  try {
    return velmora::automation::unregisterPluginClasses(pluginClasses()) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}
