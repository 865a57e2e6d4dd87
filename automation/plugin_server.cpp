/*
 * Implements a plug-in's exports over its list of classes: the factory looks a class identifier up
 * in the list and calls its maker, registration writes each class with the plug-in's own file path
 * into the system registry store, and unregistration removes them. The exported functions turn
 * every exception into a failure code or false.
 */
#include "automation/plugin_server.h"

#include <optional>
#include <vector>

#include "automation/library_path.h"
#include "automation/registry_store.h"

namespace velmora::automation {
namespace {

std::vector<ServerClass> serverClasses(std::span<const PluginClass> classes) {
  std::vector<ServerClass> servers;
  for (const PluginClass& c : classes) servers.push_back(c.server);
  return servers;
}

}  // namespace

int createPluginObject(std::span<const PluginClass> classes, const char* classId,
                       ObjectRef* object) noexcept {
  if (classId == nullptr || object == nullptr) return kPluginFailed;
  // Callers pass the registry's own form (braces, upper case): matched
  // as it stands; any other spelling is parsed first.
  std::optional<ClassId> parsed;
  // The parse runs at most once per call, only when a listed identifier differs from the text; an
  // unparsable text matches nothing and ends in kPluginClassNotAvailable.
  const auto serves = [&](const ClassId& listed) {
    if (listed.text() == classId) return true;
    if (!parsed) parsed = ClassId::parse(classId);
    return parsed && *parsed == listed;
  };
  for (const PluginClass& c : classes) {
    if (!serves(c.server.classId)) continue;
    try {
      *object = c.create();
      // A maker that returns null counts as a failure, not as an unserved class.
      return *object ? kPluginOk : kPluginFailed;
    } catch (...) {
      return kPluginFailed;
    }
  }
  return kPluginClassNotAvailable;
}

bool registerPluginClasses(std::span<const PluginClass> classes, const void* anchor) noexcept {
  try {
    const std::string path = libraryPathOf(anchor);
    // The path is found before the store is touched, so an unknown path writes nothing.
    if (path.empty()) return false;
    const auto servers = serverClasses(classes);
    RegistryStore::system().update([&](RegistryKey& root) { registerServerClasses(root, path, servers); });
    return true;
  } catch (...) {
    return false;
  }
}

bool unregisterPluginClasses(std::span<const PluginClass> classes) noexcept {
  try {
    const auto servers = serverClasses(classes);
    RegistryStore::system().update([&](RegistryKey& root) { unregisterServerClasses(root, servers); });
    return true;
  } catch (...) {
    return false;
  }
}

ObjectRef createListedObject(std::span<const PluginClass> classes, const ClassId& classId) {
  for (const PluginClass& c : classes) {
    if (c.server.classId == classId) return c.create();
  }
  return nullptr;
}

}  // namespace velmora::automation
