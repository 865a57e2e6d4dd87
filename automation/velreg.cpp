// velreg: registers a plug-in in the registry store, or unregisters it, as
// an installer does. Loads the plug-in by its absolute path and calls its
// DllRegisterServer or DllUnregisterServer.
//
//   velreg [-u] [--registry FILE] PLUGIN.so
//
// The store must be a regular file that read() accepts, and the plug-in a
// file that no one but root and this user can change (trustedPluginPath):
// anything else is refused before the plug-in is loaded.
//
// Exit status: 0 done, 1 the plug-in reported a failure, 2 bad usage, an
// unusable store, or a plug-in that is refused or cannot be loaded.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/object_creation.h"
#include "automation/plugin_abi.h"
#include "automation/plugin_loader.h"
#include "automation/registry_store.h"

namespace {

using velmora::automation::RegisterServerFunction;

int usage() {
  std::fprintf(stderr,
               "usage: velreg [-u] [--registry FILE] PLUGIN.so\n"
               "  registers the plug-in's classes in the registry store\n"
               "  -u               unregisters them instead\n"
               "  --registry FILE  the store file (default: $%s, else %s)\n",
               velmora::automation::RegistryStore::kPathVariable,
               velmora::automation::RegistryStore::kDefaultPath);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  const char* plugin = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[i], "--registry") == 0 && i + 1 < argc) {
      ::setenv(velmora::automation::RegistryStore::kPathVariable, argv[++i], 1);
    } else if (argv[i][0] != '-' && plugin == nullptr) {
      plugin = argv[i];
    } else {
      return usage();
    }
  }
  if (plugin == nullptr) return usage();

  try {
    velmora::automation::RegistryStore::system().read();
  } catch (const velmora::automation::RegistryError& e) {
    std::fprintf(stderr, "velreg: unusable registry store: %s\n", e.what());
    return 2;
  }
  // The plug-in records where it was loaded from: load it by its full
  // path, the one without links that was checked.
  std::string path;
  try {
    path = velmora::automation::trustedPluginPath(plugin);
  } catch (const velmora::automation::ObjectCreationError& e) {
    std::fprintf(stderr, "velreg: %s\n", e.what());
    return 2;
  }
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "velreg: cannot load %s: %s\n", path.c_str(), ::dlerror());
    return 2;
  }
  const char* symbol = unregister ? velmora::automation::kUnregisterServerSymbol
                                  : velmora::automation::kRegisterServerSymbol;
  auto* entry = reinterpret_cast<RegisterServerFunction*>(
      velmora::automation::findOwnSymbol(handle, symbol));
  if (entry == nullptr) {
    std::fprintf(stderr, "velreg: %s exports no %s\n", path.c_str(), symbol);
    return 2;
  }
  const int result = entry();
  if (result != 0) {
    std::fprintf(stderr, "velreg: %s of %s failed (%d)\n", symbol, path.c_str(), result);
    return 1;
  }
  std::printf("velreg: %s %s\n", unregister ? "unregistered" : "registered", path.c_str());
  return 0;
}
