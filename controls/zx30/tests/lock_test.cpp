// The cross-process lock and instance counter, with a second process.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "controls/zx30/process_lock.h"
#include "controls/zx30/tests/scripted_transport.h"

namespace zx30test {
namespace {

std::int64_t msSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
}

// Runs `child` in a forked process that writes one byte to the pipe when
// it is ready, then exits with 0; the parent goes on once the byte came.
pid_t forkReady(const std::function<void(int)>& child) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  char byte = 0;
  if (read(fds[0], &byte, 1) != 1) return -1;
  close(fds[0]);
  return pid;
}

void signalReady(int fd) {
  const char byte = 1;
  (void)!write(fd, &byte, 1);
}

TEST_F(Zx30ControlTest, AnotherProcessHoldingTheLockHoldsOffAMethodUntilItLetsGo) {
  open(2);
  const pid_t holder = forkReady([](int ready) {
    ProcessLock lock;
    if (!lock.held()) _exit(1);
    signalReady(ready);
    usleep(400 * 1000);
  });
  ASSERT_GT(holder, 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(control->EnableDevice(1, true));
  EXPECT_GE(msSince(started), 300);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Zx30ControlTest, ALockFileThatCannotBeOpenedFailsTheMethodWithoutAnExchange) {
  open(2);
  // A symbolic link in the lock file's place is refused, as is a missing folder.
  std::filesystem::remove(lockFolder.path() + "/mutx_ZX30P");
  std::filesystem::create_symlink("/dev/null", lockFolder.path() + "/mutx_ZX30P");
  EXPECT_FALSE(control->EnableDevice(1, true));
  EXPECT_EQ(error(), kErrNetworkNotOpen);
  setenv("VELMORA_LOCK_DIR", (lockFolder.path() + "/missing").c_str(), 1);
  EXPECT_FALSE(control->ReadAllGLogData(1));
  EXPECT_EQ(error(), kErrNetworkNotOpen);
  EXPECT_TRUE(log.empty());
  setenv("VELMORA_LOCK_DIR", lockFolder.path().c_str(), 1);
}

TEST_F(Zx30ControlTest, LockFileAndCounterAreOpenToTheGroupWhateverTheUmask) {
  const auto modeOf = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  const mode_t before = umask(077);
  {
    LockFolder own;  // a fresh lock file and counter, made under this umask
    std::vector<Call> ownLog;
    ZX30PCtrl another(std::make_unique<ScriptedTransport>(LinkKind::serial, ownLog),
                      std::make_unique<ScriptedTransport>(LinkKind::network, ownLog), {});
    EXPECT_FALSE(another.EnableDevice(1, true));  // the lock is taken before the link is tested
    EXPECT_EQ(modeOf(own.path() + "/mutx_ZX30P"), 0660);
    EXPECT_EQ(modeOf("/dev/shm" + instanceCounterName()), 0660);
  }
  umask(before);
  setenv("VELMORA_LOCK_DIR", lockFolder.path().c_str(), 1);
}

TEST_F(Zx30ControlTest, InstanceCounterFollowsControlsInBothProcesses) {
  const std::int32_t before = instanceCount();
  EXPECT_GE(before, 1);
  int release[2];
  ASSERT_EQ(pipe(release), 0);
  const pid_t other = forkReady([&](int ready) {
    std::vector<Call> childLog;
    ZX30PCtrl second(std::make_unique<ScriptedTransport>(LinkKind::serial, childLog),
                     std::make_unique<ScriptedTransport>(LinkKind::network, childLog), {});
    signalReady(ready);
    char byte = 0;
    (void)!read(release[0], &byte, 1);
  });
  ASSERT_GT(other, 0);
  EXPECT_EQ(instanceCount(), before + 1);
  signalReady(release[1]);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_EQ(instanceCount(), before);
}

}  // namespace
}  // namespace zx30test
