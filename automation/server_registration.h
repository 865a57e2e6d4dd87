// Where the registry store records which shared object serves a class (the
// keys an in-process server writes when it registers itself):
//
//   SOFTWARE\Classes\CLSID\{class id}                  @ = ProgID
//   SOFTWARE\Classes\CLSID\{class id}\InprocServer32   @ = absolute path of
//                                                      the shared object,
//                                                      ThreadingModel
//   SOFTWARE\Classes\CLSID\{class id}\ProgID           @ = ProgID
//   SOFTWARE\Classes\<ProgID>\CLSID                    @ = {class id}
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/automation_api.h"
#include "automation/class_id.h"
#include "automation/registry_key.h"

namespace velmora::automation {

struct ServerClass {
  ClassId classId;
  std::string progId;
  std::string threadingModel = "Both";
};

VELMORA_AUTOMATION_API void registerServerClasses(RegistryKey& root, const std::string& libraryPath,
                                                  std::span<const ServerClass> classes);
VELMORA_AUTOMATION_API void unregisterServerClasses(RegistryKey& root,
                                                    std::span<const ServerClass> classes);

// The path recorded for the class, or nothing when it is not registered.
VELMORA_AUTOMATION_API std::optional<std::string> serverPathOf(const RegistryKey& root,
                                                               const ClassId& classId);

// A class identifier given as GUID text (with or without braces) or as a
// ProgID registered in the store; nothing for anything else.
VELMORA_AUTOMATION_API std::optional<ClassId> resolveClassText(const RegistryKey& root,
                                                               std::string_view text);

}  // namespace velmora::automation
