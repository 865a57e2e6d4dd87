/*
 * Holds an exclusive flock on a lock file from construction to destruction, opening the file
 * read-write or, failing that, read-only.
 */
#include "automation/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "automation/registry_key.h"

namespace velmora::automation {

FileLock::FileLock(const std::string& lockPath) {
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // flock needs only an open descriptor, so a read-only open still lets the lock be taken.
  if (fd_ < 0) fd_ = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    throw RegistryError("cannot open lock file " + lockPath + ": " + std::strerror(errno));
  }
  // Retries when a signal interrupts the wait; errno is saved before close can change it.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(fd_);
      throw RegistryError("cannot lock " + lockPath + ": " + std::strerror(error));
    }
  }
}

FileLock::~FileLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace velmora::automation
