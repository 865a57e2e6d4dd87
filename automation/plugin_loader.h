// Loading plug-ins: by absolute path, once per process, never unloaded.
#pragma once

#include <string>

#include "automation/automation_api.h"
#include "automation/plugin_abi.h"

namespace velmora::automation {

// The symbol `name` as defined by the loaded object `handle` itself (not
// by one of the libraries it depends on); null when it has none.
VELMORA_AUTOMATION_API void* findOwnSymbol(void* handle, const char* name);

// Loads the shared object (or finds it loaded) and returns its factory.
// Throws ObjectCreationError: untrustedServerPath when the path is not
// absolute, not a regular file, or writable by its group or others;
// serverNotLoadable; noFactory.
CreateObjectFunction* loadPluginFactory(const std::string& path);

}  // namespace velmora::automation
