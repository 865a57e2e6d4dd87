// An exclusive flock on a lock file beside the file it guards, held for
// the object's lifetime.
#pragma once

#include <string>

namespace velmora::automation {

class FileLock {
 public:
  // Creates the lock file when missing (0644, never through a symbolic
  // link) and waits for the lock. Throws RegistryError when the file
  // cannot be opened.
  explicit FileLock(const std::string& lockPath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace velmora::automation
