/*
 * Appends text lines, each ended by CR LF, to a file opened for appending; the first write that
 * fails or writes nothing closes the log, and later lines are dropped.
 */
#include "platform/log_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmora::platform {

bool AppendLog::open(const std::string& path) {
  close();
  // O_NOFOLLOW refuses a symbolic link as the file itself.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  return fd_ >= 0;
}

void AppendLog::writeLine(const std::string& text) {
  if (fd_ < 0) return;
  std::string line = text + "\r\n";
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n <= 0) {
      close();
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void AppendLog::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace velmora::platform
