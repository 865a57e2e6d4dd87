#include "automation/plugin_loader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>

#include "automation/object_creation.h"

namespace velmora::automation {
namespace {

void checkLoadable(const std::string& path) {
  if (path.empty() || path.front() != '/') {
    throw ObjectCreationError(CreationFailure::untrustedServerPath,
                              "refusing to load \"" + path + "\": not an absolute path");
  }
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    throw ObjectCreationError(CreationFailure::serverNotLoadable, "cannot find " + path);
  }
  if (!S_ISREG(file.st_mode) || (file.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    throw ObjectCreationError(CreationFailure::untrustedServerPath,
                              "refusing to load " + path + ": not a regular file or writable by others");
  }
}

}  // namespace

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

CreateObjectFunction* loadPluginFactory(const std::string& path) {
  // A loaded library stays loaded and unchanged: its factory is looked up
  // once, and later objects of it cost no file checks or dlopen calls.
  static std::mutex mutex;
  static std::map<std::string, CreateObjectFunction*> loaded;
  std::lock_guard lock(mutex);
  if (const auto known = loaded.find(path); known != loaded.end()) return known->second;

  checkLoadable(path);
  // Never closed: objects and their code live as long as the process.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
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
