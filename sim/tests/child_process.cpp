/*
 * Starts a program with its standard output and error sent into pipes, then lets a test read
 * output lines, drain standard error, send signals and wait for the exit, each within a deadline.
 * Only the read ends are kept as members; the write ends stay local to the constructor.
 * `read_output_line` keeps any partial line in `out_buffer_` between calls. `wait_exit` sets
 * `reaped_`, so the destructor kills and reaps only a child that was never collected.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace velsim::testing {

namespace {

std::pair<UniqueFd, UniqueFd> make_pipe() {
  int ends[2];
  // O_CLOEXEC closes the original ends at exec. The child keeps only the dup2 copies on
  // descriptors 1 and 2, because a dup2 target does not inherit close-on-exec.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// Reads what is available within the timeout; false at end of file or timeout.
bool read_some(int fd, std::string& into, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  // poll returns 0 on timeout and a negative value on error, and both give false.
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char chunk[512];
  const auto n = ::read(fd, chunk, sizeof chunk);
  // A read of 0 means the child closed its end; a negative value is an error.
  if (n <= 0) return false;
  into.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::chrono::milliseconds left_until(std::chrono::steady_clock::time_point deadline) {
  // Clamped at zero so that a passed deadline polls once without blocking; a negative timeout
  // would make poll wait forever.
  return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    deadline - std::chrono::steady_clock::now()));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
  auto [out_read, out_write] = make_pipe();
  auto [err_read, err_write] = make_pipe();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
  // argv[0] is the program path. The const_cast only meets posix_spawn's char* const[] signature,
  // and the strings outlive the call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawn returns its error number instead of setting errno, so `failed` goes into the
  // exception. The path is used as given, with no PATH search.
  const int failed = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::system_error(failed, std::generic_category(), "posix_spawn " + program);
  out_ = std::move(out_read);
  err_ = std::move(err_read);
}

ChildProcess::~ChildProcess() {
  // SIGKILL followed by a blocking waitpid leaves no zombie behind.
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string ChildProcess::read_output_line(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // An earlier read may already hold a whole line, so the buffer is checked before reading;
    // bytes after the newline stay for the next call.
    if (const auto end = out_buffer_.find('\n'); end != std::string::npos) {
      auto line = out_buffer_.substr(0, end);
      out_buffer_.erase(0, end + 1);
      return line;
    }
    // Each read waits only for the time left. On timeout, any partial line stays buffered, and the
    // empty result looks the same as an empty line.
    if (!read_some(out_.get(), out_buffer_, left_until(deadline))) return {};
  }
}

std::string ChildProcess::read_error(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  // Appends chunks until end of file or the deadline.
  while (read_some(err_.get(), text, left_until(deadline))) {
  }
  return text;
}

void ChildProcess::signal(int number) { ::kill(pid_, number); }

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // A child killed by a signal maps to 128 plus its number, e.g. SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The deadline is checked after one waitpid, so a zero timeout still checks once; between
    // polls the loop sleeps 10 ms.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace velsim::testing
