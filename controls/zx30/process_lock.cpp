#include "controls/zx30/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace velmora::controls::zx30 {
namespace {

constexpr const char* kLockFileName = "mutx_ZX30P";
constexpr const char* kSystemLockFolder = "/run/lock";
constexpr const char* kFallbackLockFolder = "/tmp";

// A name that every program computes alike for the same folder (FNV-1a).
std::uint64_t folderHash(const std::string& folder) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : folder) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The mapped counter (created zero when missing and `create` is set); null
// when unavailable.
std::int32_t* mapCounter(bool create) {
  const int fd = shm_open(instanceCounterName().c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0660);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(sizeof(std::int32_t)) &&
                               ftruncate(fd, sizeof(std::int32_t)) != 0)) {
    close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, sizeof(std::int32_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<std::int32_t*>(p);
}

void unmapCounter(std::int32_t* counter) {
  if (counter != nullptr) munmap(counter, sizeof(std::int32_t));
}

}  // namespace

std::string instanceCounterName() {
  return "/velmora-zx30p-" + std::to_string(folderHash(lockFolder()));
}

std::string lockFolder() {
  if (const char* env = std::getenv("VELMORA_LOCK_DIR"); env != nullptr && *env != '\0') return env;
  return access(kSystemLockFolder, W_OK) == 0 ? kSystemLockFolder : kFallbackLockFolder;
}

ProcessLock::ProcessLock() {
  const std::string path = lockFolder() + "/" + kLockFileName;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
  if (fd < 0) return;
  int rc;
  do {
    rc = flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

ProcessLock::~ProcessLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

InstanceCount::InstanceCount() : counter_(mapCounter(true)) {
  if (counter_ != nullptr) std::atomic_ref<std::int32_t>(*counter_).fetch_add(1);
}

InstanceCount::~InstanceCount() {
  if (counter_ == nullptr) return;
  // The last control anywhere takes the counter away, so that no object is
  // left behind; a control made at that very moment may start a new one.
  if (std::atomic_ref<std::int32_t>(*counter_).fetch_sub(1) == 1) shm_unlink(instanceCounterName().c_str());
  unmapCounter(counter_);
}

std::int32_t instanceCount() {
  std::int32_t* counter = mapCounter(false);
  if (counter == nullptr) return 0;
  const std::int32_t value = std::atomic_ref<std::int32_t>(*counter).load();
  unmapCounter(counter);
  return value;
}

}  // namespace velmora::controls::zx30
