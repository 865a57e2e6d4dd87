#include "automation/plugin_loader.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>

#include "automation/object_creation.h"
#include "automation/trusted_file.h"

namespace velmora::automation {

void* findOwnSymbol(void* handle, const char* name) {
  void* symbol = ::dlsym(handle, name);
  struct link_map* map = nullptr;
  Dl_info info{};
  if (symbol == nullptr || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      ::dladdr(symbol, &info) == 0 || info.dli_fname == nullptr ||
      std::strcmp(info.dli_fname, map->l_name) != 0) {
    return nullptr;
  }
  return symbol;
}

std::string trustedPluginPath(const std::string& path) {
  const TrustedFile file = checkTrustedFile(path, FinalLink::follow);
  switch (file.state) {
    case TrustedFile::State::trusted:
      return file.path;
    case TrustedFile::State::missing:
      throw ObjectCreationError(CreationFailure::serverNotLoadable, "cannot find " + path + ": " + file.reason);
    case TrustedFile::State::untrusted:
      break;
  }
  throw ObjectCreationError(CreationFailure::untrustedServerPath, "refusing to load " + path + ": " + file.reason);
}

CreateObjectFunction* loadPluginFactory(const std::string& path) {
  // A loaded library stays loaded and unchanged: its factory is looked up
  // once, and later objects of it cost no file checks or dlopen calls.
  static std::mutex mutex;
  static std::map<std::string, CreateObjectFunction*> loaded;
  std::lock_guard lock(mutex);
  if (const auto known = loaded.find(path); known != loaded.end()) return known->second;

  if (path.empty() || path.front() != '/') {
    throw ObjectCreationError(CreationFailure::untrustedServerPath,
                              "refusing to load \"" + path + "\": not an absolute path");
  }
  // Loaded by the path without links that was checked: only root or this
  // process's user can change what it names.
  const std::string trusted = trustedPluginPath(path);
  // Never closed: objects and their code live as long as the process.
  void* handle = ::dlopen(trusted.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    throw ObjectCreationError(CreationFailure::serverNotLoadable,
                              "cannot load " + path + ": " + (why != nullptr ? why : "unknown"));
  }
  void* symbol = findOwnSymbol(handle, kCreateObjectSymbol);
  if (symbol == nullptr) {
    throw ObjectCreationError(CreationFailure::noFactory, path + " exports no " + kCreateObjectSymbol);
  }
  auto* factory = reinterpret_cast<CreateObjectFunction*>(symbol);
  loaded.emplace(path, factory);
  return factory;
}

}  // namespace velmora::automation
