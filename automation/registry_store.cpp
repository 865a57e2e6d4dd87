#include "automation/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "automation/file_lock.h"
#include "automation/registry_text.h"

namespace velmora::automation {
namespace {

std::string folderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

[[noreturn]] void failErrno(const std::string& what, const std::string& path) {
  throw RegistryError(what + " " + path + ": " + std::strerror(errno));
}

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
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0) mode = old.st_mode & 0755;

  std::string temp = file + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) failErrno("cannot create", temp);
  try {
    if (::fchmod(fd, mode) != 0) failErrno("cannot set the mode of", temp);
    writeAll(fd, text, temp);
    if (::fsync(fd) != 0) failErrno("cannot flush", temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    failErrno("cannot replace", file);
  }
}

}  // namespace

RegistryStore RegistryStore::system() {
  const char* path = std::getenv(kPathVariable);
  return RegistryStore(path != nullptr && *path != '\0' ? path : kDefaultPath);
}

RegistryKey RegistryStore::read() const {
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return RegistryKey();
    failErrno("cannot read", file_);
  }
  std::string text;
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      failErrno("cannot read", file_);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return parseRegistry(text);
}

void RegistryStore::update(const std::function<void(RegistryKey& root)>& change) const {
  std::error_code ignored;
  std::filesystem::create_directories(folderOf(file_), ignored);
  FileLock lock(file_ + ".lock");
  RegistryKey root = read();
  change(root);
  replaceFile(file_, formatRegistry(root));
}

std::optional<std::string> RegistryStore::distrustReason() const {
  struct stat file {};
  if (::stat(file_.c_str(), &file) != 0) return std::nullopt;  // nothing registered
  if (!S_ISREG(file.st_mode)) return file_ + " is not a regular file";
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) return file_ + " is writable by others";
  if (file.st_uid != 0 && file.st_uid != ::geteuid()) return file_ + " belongs to another user";
  struct stat folder {};
  const std::string folderPath = folderOf(file_);
  if (::stat(folderPath.c_str(), &folder) != 0) return "cannot inspect " + folderPath;
  if ((folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0) {
    return folderPath + " is writable by others";
  }
  return std::nullopt;
}

}  // namespace velmora::automation
