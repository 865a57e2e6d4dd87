// The registry store: the stand-in for the machine-wide registry
// (HKEY_LOCAL_MACHINE). One file holds every key and value, in the text
// form of registry_text.h.
//
// Where it is: the file named by the environment variable
// VELMORA_REGISTRY when that is set and not empty, else the system default
// /var/lib/velmora/registry. Tests point VELMORA_REGISTRY at a file of
// their own.
//
// Changes are transactions: under an exclusive flock on "<file>.lock" the
// file is read, changed and replaced atomically (written beside it, then
// renamed over it), so readers never see half a file and concurrent
// writers lose nothing.
//
// The store decides which shared objects get loaded as code, so before it
// is used for that it must be trustworthy (see distrustReason).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "automation/automation_api.h"
#include "automation/registry_key.h"

namespace velmora::automation {

class VELMORA_AUTOMATION_API RegistryStore {
 public:
  static constexpr const char* kDefaultPath = "/var/lib/velmora/registry";
  static constexpr const char* kPathVariable = "VELMORA_REGISTRY";

  explicit RegistryStore(std::string file) : file_(std::move(file)) {}
  // The store of this process: VELMORA_REGISTRY or the system default.
  static RegistryStore system();

  const std::string& file() const { return file_; }

  // A snapshot of the whole tree; empty when the file does not exist.
  // Throws RegistryError when the file cannot be read or parsed.
  RegistryKey read() const;

  // Applies `change` to the current tree and stores the result (creating
  // the file and its folder when missing). When `change` throws, the file
  // stays as it was and the exception passes on.
  void update(const std::function<void(RegistryKey& root)>& change) const;

  // Why the file must not decide what code is loaded, or nothing when it
  // may: a store file that is writable by its group or by others, that
  // belongs to a user other than root or this process's user, or whose
  // folder anyone may write to (without the sticky bit) is refused.
  std::optional<std::string> distrustReason() const;

 private:
  std::string file_;
};

}  // namespace velmora::automation
