// A registry store of its own for one test: a file in a fresh temporary
// folder, made the process's store through VELMORA_REGISTRY.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "automation/registry_store.h"
#include "platform/tests/temp_folder.h"

class TempStore {
 public:
  TempStore() { ::setenv(velmora::automation::RegistryStore::kPathVariable, file().c_str(), 1); }
  ~TempStore() { ::unsetenv(velmora::automation::RegistryStore::kPathVariable); }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  std::string folder() const { return folder_.path(); }
  std::string file() const { return folder_.path() + "registry"; }
  velmora::automation::RegistryStore store() const { return velmora::automation::RegistryStore(file()); }

 private:
  TempFolder folder_;
};

// Runs velreg (VELREG_PATH) on the store file `storeFile`; its exit
// status, or -1.
inline int runVelreg(const std::string& storeFile, const std::string& arguments) {
  const std::string command =
      std::string(VELREG_PATH) + " --registry '" + storeFile + "' " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs velreg on this store.
inline int runVelreg(const TempStore& store, const std::string& arguments) {
  return runVelreg(store.file(), arguments);
}
