/*
 * Reads whole files and replaces them through a temporary file beside the target, renamed over it
 * only once write, sync, size check and mode change have all succeeded.
 */
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace velmora::platform {

namespace {

bool writeAll(int fd, std::span<const std::uint8_t> content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes would never advance, so it counts as failure; EINTR just retries.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::vector<std::uint8_t> {};
    return std::nullopt;
  }
  std::vector<std::uint8_t> content;
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.insert(content.end(), buf, buf + n);
  }
  ::close(fd);
  return content;
}

bool replaceFile(const std::string& path, std::span<const std::uint8_t> content) {
  // Only regular files are replaced: never a device, a folder or a link.
  struct stat existing {};
  // lstat does not follow links, so a symlink is refused; a path that does not exist yet passes.
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  struct stat st {};
  ok = ok && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == content.size();
  // mkstemp creates the file with mode 0600; this gives the usual 0644.
  ok = ok && ::fchmod(fd, 0644) == 0;
  // close runs before ok is tested, so the descriptor is closed on every path and a failing close
  // also fails the replace.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

}  // namespace velmora::platform
