// Loads a fresh copy of the shared library for one test process, with its
// own host folder (VELMORA_HOME) prepared before the load.
#pragma once

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/tests/temp_folder.h"

class LoadedLibrary {
 public:
  // `prepare` may write files into the host folder before the load.
  template <typename Prepare>
  LoadedLibrary(const std::string& file, Prepare prepare) {
    ::setenv("VELMORA_HOME", home_.path().c_str(), 1);
    prepare(home_.path());
    handle_ = ::dlopen((std::string(TERMLINK_LIB_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) ADD_FAILURE() << ::dlerror();
  }
  explicit LoadedLibrary(const std::string& file = "libtermlink.so")
      : LoadedLibrary(file, [](const std::string&) {}) {}
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The library stays loaded: it keeps process-wide state for the process.
  ~LoadedLibrary() = default;

  // The host folder, with a trailing '/'.
  std::string home() const { return home_.path(); }

  template <typename Fn>
  Fn* get(const char* name) const {
    void* symbol = handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
    if (symbol == nullptr) ADD_FAILURE() << "missing export " << name;
    return reinterpret_cast<Fn*>(symbol);
  }

 private:
  TempFolder home_;
  void* handle_ = nullptr;
};

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
