#include "automation/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "automation/file_lock.h"
#include "automation/registry_text.h"
#include "automation/trusted_file.h"

namespace velmora::automation {
namespace {

// A bare name such as "registry" has an empty parent, so "." is returned;
// "/var/lib/velmora/registry" gives "/var/lib/velmora".
std::string folderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// 16 * 1024 * 1024 shifted right by 20 is 16, giving "16 MiB".
std::string sizeLimitText() { return std::to_string(RegistryStore::kMaxFileSize >> 20) + " MiB"; }

// Closes the descriptor when the scope ends.
struct ClosedAtEnd {
  int fd;
  // errno is put back after close, so closing during unwinding cannot change the errno a failure
  // left.
  ~ClosedAtEnd() {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
};

// Reads errno at the call, so no other system call may come between the failing call and this one.
[[noreturn]] void failErrno(const std::string& what, const std::string& path) {
  throw RegistryError(what + " " + path + ": " + std::strerror(errno));
}

[[noreturn]] void refuseLink(const std::string& file) {
  throw RegistryError(file + " is a symbolic link, not the store file itself");
}

// write may take only part of the text, so the loop resumes at `done` and retries calls
// interrupted by a signal.
void writeAll(int fd, const std::string& text, const std::string& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failErrno("cannot write", path);
    done += static_cast<std::size_t>(n);
  }
}

// Writes `text` into a new file beside `file` and renames it over `file`.
void replaceFile(const std::string& file, const std::string& text) {
  // A new file gets 0644; a replaced file keeps its mode without group and other write bits, so
  // 0666 becomes 0644.
  mode_t mode = 0644;
  struct stat old {};
  if (::lstat(file.c_str(), &old) == 0) mode = old.st_mode & 0755;

  // mkostemp fills in the X characters in place; the temp file sits in the target's folder, so the
  // rename stays in one file system.
  std::string temp = file + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) failErrno("cannot create", temp);
  try {
    if (::fchmod(fd, mode) != 0) failErrno("cannot set the mode of", temp);
    writeAll(fd, text, temp);
    // Flushed before the rename so the name never points at data not yet on disk.
    if (::fsync(fd) != 0) failErrno("cannot flush", temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    // The temp file is removed before the exception passes on, and the store file is untouched.
    throw;
  }
  ::close(fd);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // unlink can set errno too, so the rename's errno is saved for the message.
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    failErrno("cannot replace", file);
  }
}

// What read() refuses to read, told before anything is created beside it
// (a lock file next to a device, say).
void refuseOtherKinds(const std::string& file) {
  struct stat entry {};
  // A missing file or a regular file passes; read() later treats a missing file as an empty tree.
  if (::lstat(file.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return;
  if (S_ISLNK(entry.st_mode)) refuseLink(file);
  throw RegistryError(file + " is not a regular file");
}

}  // namespace

RegistryStore RegistryStore::system() {
  const char* path = std::getenv(kPathVariable);
  // An empty VELMORA_REGISTRY counts as unset.
  return RegistryStore(path != nullptr && *path != '\0' ? path : kDefaultPath);
}

RegistryKey RegistryStore::read() const {
  // Never through a link (an update would replace the link, not its
  // target), and never waiting on a FIFO.
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return RegistryKey();
    // With O_NOFOLLOW, a symbolic link as the last part makes open fail with ELOOP.
    if (errno == ELOOP) refuseLink(file_);
    failErrno("cannot read", file_);
  }
  const ClosedAtEnd closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) failErrno("cannot inspect", file_);
  if (!S_ISREG(opened.st_mode)) throw RegistryError(file_ + " is not a regular file");
  // fstat's size refuses a large file before any of it is read.
  if (static_cast<std::uintmax_t>(opened.st_size) > kMaxFileSize) {
    throw RegistryError(file_ + " is larger than " + sizeLimitText());
  }
  std::string text;
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failErrno("cannot read", file_);
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Checked again because the file can grow after fstat; text never exceeds the limit by more
    // than one buffer.
    if (text.size() > kMaxFileSize) throw RegistryError(file_ + " is larger than " + sizeLimitText());
  }
  return parseRegistry(text);
}

void RegistryStore::update(const std::function<void(RegistryKey& root)>& change) const {
  // Runs before the folder and lock file are made, so a wrong kind of file at the path leaves
  // nothing new beside it.
  refuseOtherKinds(file_);
  std::error_code ignored;
  std::filesystem::create_directories(folderOf(file_), ignored);
  // Everything up to replaceFile happens under this lock, so two updates cannot read the same old
  // tree and lose a change.
  FileLock lock(file_ + ".lock");
  RegistryKey root = read();
  change(root);
  const std::string text = formatRegistry(root);
  // Checked before replaceFile, so an oversized result leaves the old file in place.
  if (text.size() > kMaxFileSize) {
    throw RegistryError(file_ + " would grow larger than " + sizeLimitText());
  }
  replaceFile(file_, text);
}

std::optional<std::string> RegistryStore::distrustReason() const {
  const TrustedFile checked = checkTrustedFile(file_, FinalLink::refuse);
  // Only the untrusted state gives a reason; any other state, such as a missing file, gives
  // nothing.
  if (checked.state == TrustedFile::State::untrusted) return checked.reason;
  return std::nullopt;  // trusted, or missing: nothing registered
}

}  // namespace velmora::automation
