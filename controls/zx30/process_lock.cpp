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
constexpr mode_t kSharedMode = 0660;

// Opens a file every control shares through `openWith(flags)`, creating it
// when missing. The one that creates it gives it read and write for owner
// and group whatever the process's umask, so that controls of other users
// of the group can open it too.
template <typename Open>
int openShared(Open openWith, int flags) {
  for (;;) {
    const int created = openWith(flags | O_CREAT | O_EXCL);
    if (created >= 0) {
      (void)fchmod(created, kSharedMode);
      return created;
    }
    if (errno != EEXIST) return -1;
    const int existing = openWith(flags);
    if (existing >= 0 || errno != ENOENT) return existing;
    // Taken away between the two calls: create it again.
  }
}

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
  const std::string name = instanceCounterName();
  const auto openWith = [&](int flags) { return shm_open(name.c_str(), flags, kSharedMode); };
  const int fd = create ? openShared(openWith, O_RDWR | O_CLOEXEC) : openWith(O_RDWR | O_CLOEXEC);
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
  const int fd = openShared([&](int flags) { return open(path.c_str(), flags, kSharedMode); },
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC);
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
