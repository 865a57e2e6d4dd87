/*
 * Maps an address to the absolute path of the loaded file containing it, without symbolic links,
 * or empty on failure.
 */
#include "automation/library_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace velmora::automation {

std::string libraryPathOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) == nullptr) return {};
  return resolved;
}

}  // namespace velmora::automation
