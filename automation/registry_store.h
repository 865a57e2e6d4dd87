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

#include <cstddef>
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
  // The largest store file read or written.
  static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

  explicit RegistryStore(std::string file) : file_(std::move(file)) {}
  // The store of this process: VELMORA_REGISTRY or the system default.
  static RegistryStore system();

  const std::string& file() const { return file_; }

  // A snapshot of the whole tree; empty when the file does not exist.
  // Throws RegistryError when the file cannot be read or parsed, or is not
  // a regular file (a symbolic link, FIFO, device or folder) of at most
  // kMaxFileSize bytes.
  RegistryKey read() const;

  // Applies `change` to the current tree and stores the result (creating
  // the file and its folder when missing). When `change` throws, or the
  // file cannot be read as read() does, or the result would exceed
  // kMaxFileSize, the file stays as it was and the exception passes on.
  void update(const std::function<void(RegistryKey& root)>& change) const;

  // Why the file must not decide what code is loaded, or nothing when it
  // may (or does not exist): the file must be a regular file, not a
  // symbolic link, and it and every folder above it must pass
  // checkTrustedFile (trusted_file.h): belong to root or this process's
  // user and be writable by nobody else (folders with the sticky bit
  // excepted). The reason names the file or folder and why.
  std::optional<std::string> distrustReason() const;

 private:
  std::string file_;
};

}  // namespace velmora::automation
