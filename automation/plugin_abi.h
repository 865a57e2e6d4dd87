// What a plug-in (a shared object that serves automation classes) exports,
// with C linkage and nothing else visible:
//
//   int VelCreateObject(const char* classId, ObjectRef* object)
//       the factory: a new object of the class into *object; answers
//       kPluginOk, kPluginClassNotAvailable for a class it does not serve,
//       or kPluginFailed when creating it failed. Never throws.
//   int DllRegisterServer()
//   int DllUnregisterServer()
//       self-registration in the registry store of the process
//       (VELMORA_REGISTRY); 0 on success.
//
// Plug-ins are loaded once and never unloaded.
#pragma once

#include "automation/variant.h"

#define VELMORA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace velmora::automation {

inline constexpr int kPluginOk = 0;
inline constexpr int kPluginClassNotAvailable = 1;
inline constexpr int kPluginFailed = 2;

using CreateObjectFunction = int(const char* classId, ObjectRef* object);
using RegisterServerFunction = int();

inline constexpr const char* kCreateObjectSymbol = "VelCreateObject";
inline constexpr const char* kRegisterServerSymbol = "DllRegisterServer";
inline constexpr const char* kUnregisterServerSymbol = "DllUnregisterServer";

}  // namespace velmora::automation
