// The text form of the registry store file (UTF-8):
//
//   VELMORA REGISTRY 1
//   [SOFTWARE\Orvane\Velmora\Machines\1011]
//   "Name"="..."
//   "Use232"=dword:00000001
//   @="the key's default value"
//
// One header line per key (so empty keys are kept), its values below it;
// values before the first header belong to the root. In quoted texts a
// backslash escapes '\', '"', and stands for newline, carriage return and
// tab as \n, \r, \t. Blank lines and lines starting with ';' are skipped.
#pragma once

#include <string>
#include <string_view>

#include "automation/registry_key.h"

namespace velmora::automation {

VELMORA_AUTOMATION_API std::string formatRegistry(const RegistryKey& root);

// Throws RegistryError naming the first line that cannot be read.
VELMORA_AUTOMATION_API RegistryKey parseRegistry(std::string_view text);

}  // namespace velmora::automation
