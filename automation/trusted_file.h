// Whether a file may decide what code runs: only when no one but root and
// this process's user can change it, nor any folder on the way to it.
#pragma once

#include <string>


namespace velmora::automation {

enum class FinalLink {
  follow,  // the last name may be a symbolic link (to a trusted place)
  refuse,  // the last name must be the file itself
};

struct TrustedFile {
  enum class State {
    trusted,    // `path` is the file, without symbolic links
    missing,    // a name on the way does not exist (`reason` says which)
    untrusted,  // `reason` names the file or folder and why
  };
  State state;
  std::string path;
  std::string reason;
};

// Follows `path` one name at a time, as the system does, and checks every
// folder looked in (from `/` down, symbolic links' folders and targets
// included): each must belong to root or this process's user and be
// writable by nobody else, unless it has the sticky bit (as /tmp). The
// file itself must be a regular file of root or this process's user that
// neither its group nor others may write; it is checked with fstat on a
// descriptor opened without following links. A relative path starts from
// the current folder.
TrustedFile checkTrustedFile(const std::string& path, FinalLink finalLink);

}  // namespace velmora::automation
