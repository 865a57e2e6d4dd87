// velreg: registers a plug-in in the registry store, or unregisters it, as
// an installer does. Loads the plug-in by its absolute path and calls its
// DllRegisterServer or DllUnregisterServer.
//
//   velreg [-u] [--registry FILE] PLUGIN.so
//
// Exit status: 0 done, 1 the plug-in reported a failure, 2 bad usage or
// the plug-in cannot be loaded.
#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

  // The plug-in records where it was loaded from: load it by its full path.
  char path[PATH_MAX];
  if (::realpath(plugin, path) == nullptr) {
    std::fprintf(stderr, "velreg: cannot find %s: %s\n", plugin, std::strerror(errno));
    return 2;
  }
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "velreg: cannot load %s: %s\n", path, ::dlerror());
    return 2;
  }
  const char* symbol = unregister ? velmora::automation::kUnregisterServerSymbol
                                  : velmora::automation::kRegisterServerSymbol;
  auto* entry = reinterpret_cast<RegisterServerFunction*>(
      velmora::automation::findOwnSymbol(handle, symbol));
  if (entry == nullptr) {
    std::fprintf(stderr, "velreg: %s exports no %s\n", path, symbol);
    return 2;
  }
  const int result = entry();
  if (result != 0) {
    std::fprintf(stderr, "velreg: %s of %s failed (%d)\n", symbol, path, result);
    return 1;
  }
  std::printf("velreg: %s %s\n", unregister ? "unregistered" : "registered", path);
  return 0;
}
