// What every ZX30P control in every process shares: the lock that
// serialises terminal access (an exclusive flock on "mutx_ZX30P" in the
// lock folder) and the instance counter (a shm_open object).
//
// The lock folder is $VELMORA_LOCK_DIR when set, else /run/lock, or /tmp
// where /run/lock is not writable. Each holder opens the file itself
// (O_NOFOLLOW | O_CLOEXEC; created 0660 whatever the umask, as is the
// counter), so no instance depends on another having created it, and a
// process that dies releases it.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::controls::zx30 {

std::string lockFolder();

// Holds the lock from construction, while held() is true, to destruction.
// Waits without time limit; held() is false when the file could not be
// opened or locked.
class ProcessLock {
 public:
  ProcessLock();
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The counter of live controls in all processes that share the lock
// folder. Nothing decides on it; the object goes with the last control.
class InstanceCount {
 public:
  InstanceCount();  // counts one more
  ~InstanceCount();  // counts one less
  InstanceCount(const InstanceCount&) = delete;
  InstanceCount& operator=(const InstanceCount&) = delete;

 private:
  std::int32_t* counter_ = nullptr;
};

// The counter's value now; 0 when it cannot be read.
std::int32_t instanceCount();
// The shm_open name of the counter of the current lock folder.
std::string instanceCounterName();

}  // namespace velmora::controls::zx30
