// The plug-in side of object creation and self-registration: a plug-in
// lists the classes it serves and implements its three exports
// (plugin_abi.h) with these functions.
#pragma once

#include <functional>
#include <span>

#include "automation/automation_api.h"
#include "automation/plugin_abi.h"
#include "automation/server_registration.h"

namespace velmora::automation {

struct PluginClass {
  ServerClass server;
  std::function<ObjectRef()> create;
};

// The factory export: never throws.
VELMORA_AUTOMATION_API int createPluginObject(std::span<const PluginClass> classes,
                                              const char* classId, ObjectRef* object) noexcept;

// Records every class in the process's registry store with the absolute
// path of the shared object that contains `anchor` (the address of
// something private to the plug-in). False when the path cannot be told or
// the store cannot be written.
VELMORA_AUTOMATION_API bool registerPluginClasses(std::span<const PluginClass> classes,
                                                  const void* anchor) noexcept;
VELMORA_AUTOMATION_API bool unregisterPluginClasses(std::span<const PluginClass> classes) noexcept;

// One of the listed classes made directly, as the library's own class
// factory does; null when the class is not listed.
VELMORA_AUTOMATION_API ObjectRef createListedObject(std::span<const PluginClass> classes, const ClassId& classId);

}  // namespace velmora::automation

// The three exports of a library that serves the classes listed by
// `classesFunction()`; `anchorAddress` is the address of something private
// to the library.
#define VELMORA_CLASS_LIBRARY_EXPORTS(classesFunction, anchorAddress)                                     \
  VELMORA_PLUGIN_EXPORT int VelCreateObject(const char* classId, ::velmora::automation::ObjectRef* object) { \
    try {                                                                                                 \
      return ::velmora::automation::createPluginObject(classesFunction(), classId, object);                \
    } catch (...) {                                                                                       \
      return ::velmora::automation::kPluginFailed;                                                        \
    }                                                                                                     \
  }                                                                                                       \
  VELMORA_PLUGIN_EXPORT int DllRegisterServer() {                                                         \
    try {                                                                                                 \
      return ::velmora::automation::registerPluginClasses(classesFunction(), anchorAddress) ? 0 : 1;       \
    } catch (...) {                                                                                       \
      return 1;                                                                                           \
    }                                                                                                     \
  }                                                                                                       \
  VELMORA_PLUGIN_EXPORT int DllUnregisterServer() {                                                       \
    try {                                                                                                 \
      return ::velmora::automation::unregisterPluginClasses(classesFunction()) ? 0 : 1;                   \
    } catch (...) {                                                                                       \
      return 1;                                                                                           \
    }                                                                                                     \
  }
