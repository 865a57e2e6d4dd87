// Loading plug-ins: by absolute path, once per process, never unloaded.
#pragma once

#include <string>

#include "automation/automation_api.h"
#include "automation/plugin_abi.h"

namespace velmora::automation {

// The symbol `name` as defined by the loaded object `handle` itself (not
// by one of the libraries it depends on); null when it has none.
VELMORA_AUTOMATION_API void* findOwnSymbol(void* handle, const char* name);

// The path, without symbolic links, of the plug-in file at `path` when it
// is safe to load (checkTrustedFile in trusted_file.h). Throws
// ObjectCreationError: untrustedServerPath naming the file or folder
// others can change; serverNotLoadable when the file does not exist.
VELMORA_AUTOMATION_API std::string trustedPluginPath(const std::string& path);

// Loads the shared object (or finds it loaded) and returns its factory.
// Throws ObjectCreationError: untrustedServerPath when the path is not
// absolute or trustedPluginPath refuses it; serverNotLoadable; noFactory.
CreateObjectFunction* loadPluginFactory(const std::string& path);

}  // namespace velmora::automation
