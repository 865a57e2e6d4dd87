/*
 * Reads and writes record files on a POSIX file system. Replacing a file goes through the
 * platform's replaceFile, optionally retried until the file on disk has the written size. Creating
 * one uses an exclusive open, so an existing name is reported instead of overwritten, and the data
 * and then its folder are flushed before success. Failures become a message naming the path and,
 * when errno was set, its text.
 */
#include "termlink/records/record_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "platform/clock.h"
#include "platform/file_replace.h"

namespace termlink::records {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  // A view of the string's own bytes, valid only while the text lives.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool hasSize(const std::string& path, std::size_t size) {
  struct stat info {};
  // Only the size is compared; a file of the right length with other bytes passes.
  return ::stat(path.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) == size;
}

std::string cannotWrite(const std::string& path, int error) {
  return "Cannot write file \"" + path + "\"." + (error != 0 ? std::string(" ") + std::strerror(error) : "");
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    // Interrupted writes are retried; a zero-byte write fails rather than looping forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The new entry itself survives a crash only once its folder is flushed.
void flushFolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "data/x" gives "data", "/x" gives "/", "x" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string withSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // "a//" becomes "a/"; "" stays "", so inFolder then yields the bare name.
  return folder.empty() || folder == "/" ? folder : folder + "/";
}

std::string inFolder(const std::string& folder, const std::string& name) {
  const auto start = name.find_first_not_of('/');
  // Leading slashes of the name are dropped so the join never doubles a slash; a name of slashes
  // alone yields the folder.
  return withSeparator(folder) + (start == std::string::npos ? "" : name.substr(start));
}

std::optional<std::string> readFile(const std::string& path) {
  // A folder or missing entry gives nothing without a read attempt.
  if (!fileExists(path)) return std::nullopt;
  const auto bytes = velmora::platform::readWholeFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeFile(const std::string& path, std::string_view content, std::string* failure) {
  // Cleared so that a failure leaving errno untouched adds no stale reason.
  errno = 0;
  if (velmora::platform::replaceFile(path, bytesOf(content))) return true;
  if (failure != nullptr) *failure = cannotWrite(path, errno);
  return false;
}

bool writeFileVerified(const std::string& path, std::string_view content, std::string* failure) {
  // kSaveTries attempts, pausing between them but not after the last; failure keeps the last
  // attempt's message.
  for (int attempt = 1; attempt <= kSaveTries; ++attempt) {
    if (writeFile(path, content, failure)) {
      if (hasSize(path, content.size())) return true;
      if (failure != nullptr) *failure = "File \"" + path + "\" does not hold what was written.";
    }
    if (attempt < kSaveTries) velmora::platform::sleepMs(kSaveRetryPauseMs);
  }
  return false;
}

NewFile writeNewFile(const std::string& path, std::string_view content, std::string* failure) {
  // O_EXCL makes any existing entry, symbolic links included, come back as NameTaken.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return NewFile::NameTaken;
    if (failure != nullptr) *failure = cannotWrite(path, errno);
    return NewFile::Failed;
  }
  bool written = writeAll(fd, content) && ::fsync(fd) == 0;
  // errno is captured before close can change it; a close failure after a good write still fails,
  // with no reason text since error is 0.
  const int error = written ? 0 : errno;
  written = ::close(fd) == 0 && written;
  if (!written) {
    ::unlink(path.c_str());
    if (failure != nullptr) *failure = cannotWrite(path, error);
    return NewFile::Failed;
  }
  // A failed folder flush is ignored and the write still counts as done.
  flushFolderOf(path);
  return NewFile::Written;
}

}  // namespace termlink::records
