// `termctl realtime` against a LAN terminal that goes away: it says so,
// connects again with a back-off, and gives up in bounded time.
#include <signal.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/tests/temp_folder.h"
#include "sim/card/card_terminal.h"
#include "sim/card/punches.h"
#include "sim/card/tcp_endpoint.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// termctl running in the background, its standard output and error read
// through one pipe as they come.
class Running {
 public:
  explicit Running(std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    args.insert(args.begin(), {TERMCTL_PATH, "--quiet"});
    // Each arg is prefixed with TERMCTL_PATH and "--quiet". If the pipe cannot be made, the
    // constructor returns early with pid_ and out_ both -1, so every later waitFor or waitExit
    // call gives up at once.
    std::vector<char*> argv;  // made before fork: the child only calls exec
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // In the child, standard output and error both go to the pipe's write end, so their lines
    // interleave in the order written. The child exits with 127 if exec fails.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent closes its copy of the write end first, so a read returns end of file once the
    // child has exited.
    out_ = fds[0];
  }
  // The child is killed and reaped only when waitExit has not already collected its status, so a
  // finished process is never signalled.
  ~Running() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // A copy would kill the same pid and close the same descriptor a second time.
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // True once `text` has been printed (since the start).
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // Output read by earlier calls stays in output_, so the tests wait for texts that differ each
    // time, such as the card numbers 601 and 602.
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() >= end || !readSome(end)) return output_.find(text) != std::string::npos;
    }
    return true;
  }

  // The exit status, or nothing when the program still runs at the deadline.
  std::optional<int> waitExit(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // The output is drained up to end of file or the deadline, so output() holds everything
    // printed before the status is read.
    while (readSome(end)) {
    }
    while (!status_ && Clock::now() < end) {
      int status = 0;
      // Polls every 20 ms until the deadline. An exit by signal is reported as -1.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      else std::this_thread::sleep_for(20ms);
    }
    return status_;
  }

  // Processor time used so far, user and system.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in field 2 is in parentheses and may hold spaces, so parsing starts after
    // the last ')'; the +2 skips ") ". That makes the first field read field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      // Fields 14 and 15 are user and system time in clock ticks. For example, 30 + 12 ticks at
      // 100 ticks per second gives 0.42 s.
      if (i == 14 || i == 15) ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

  const std::string& output() const { return output_; }

 private:
  // False at the deadline or at the end of the output.
  bool readSome(Clock::time_point end) {
    // The remaining time is truncated to whole milliseconds, so less than 1 ms left counts as the
    // deadline. A single read takes at most 512 bytes.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || out_ < 0) return false;
    pollfd p {out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[512];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  // Set only once waitpid has reaped the child; the destructor then leaves the process alone.
  std::optional<int> status_;
};

int currentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  // tm_year counts years from 1900.
  return local.tm_year + 1900;
}

class TermctlRealtime : public ::testing::Test {
 protected:
  // An address in the loopback range, so the endpoint and termctl stay on this machine.
  static constexpr const char* kIp = "127.0.8.9";

  void SetUp() override {
    ::setenv("VELMORA_HOME", home_.path().c_str(), 1);
    terminal_->update([](velsim::TerminalState& s) { s.clock.set({currentYear(), 6, 7, 8, 9, 10, 0}); });
  }

  // Each endpoint serves the same terminal_. Destroying one endpoint and calling listen() again
  // leaves the terminal and its punches in place.
  std::unique_ptr<velsim::TcpEndpoint> listen() { return std::make_unique<velsim::TcpEndpoint>(kIp, terminal_); }

  TempFolder home_;
  std::shared_ptr<velsim::CardTerminal> terminal_ =
      std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1);
};

}  // namespace

TEST_F(TermctlRealtime, ReconnectsAfterALostConnectionAndGivesUpInBoundedTime) {
  auto endpoint = listen();
  // With --retries 2, termctl attempts to reconnect twice before it gives up.
  Running termctl({"--ip", kIp, "realtime", "--retries", "2"});
  ASSERT_TRUE(termctl.waitFor("following new punches", 10s)) << termctl.output();
  velsim::punch_now(*terminal_, 601);
  ASSERT_TRUE(termctl.waitFor("0000000601", 10s)) << termctl.output();

  const double cpuBefore = termctl.cpuSeconds();
  std::this_thread::sleep_for(2s);
  // Less than 0.5 s of processor time over 2 s of waiting is below a quarter of one processor.
  EXPECT_LT(termctl.cpuSeconds() - cpuBefore, 0.5) << "waiting for punches must not spin";

  endpoint.reset();  // the terminal drops the connection
  ASSERT_TRUE(termctl.waitFor("the real-time connection is lost", 10s))
      << "needs _LANREALDATA to leave TERMLINK_ERR_RECEIVE_TIMEOUT when the connection is gone\n"
      << termctl.output();
  endpoint = listen();  // back before the first wait (1 s) is over
  ASSERT_TRUE(termctl.waitFor("reconnected", 10s)) << termctl.output();
  velsim::punch_now(*terminal_, 602);
  ASSERT_TRUE(termctl.waitFor("0000000602", 10s)) << termctl.output();

  endpoint.reset();  // and away for good
  const auto lost = Clock::now();
  const auto status = termctl.waitExit(30s);
  ASSERT_TRUE(status) << "still running\n" << termctl.output();
  EXPECT_EQ(*status, 1) << termctl.output();
  // The waits of 1 s and 2 s add up to 3 s; 15 s leaves room for the two connection attempts.
  // waitExit's 30 s limit makes a hang fail at the status check above instead of blocking.
  EXPECT_LT(Clock::now() - lost, 15s) << "waits of 1 s and 2 s, two connection attempts";
  EXPECT_NE(termctl.output().find("reconnecting in 1 s (try 1 of 2)"), std::string::npos) << termctl.output();
  EXPECT_NE(termctl.output().find("reconnecting in 2 s (try 2 of 2)"), std::string::npos) << termctl.output();
  EXPECT_NE(termctl.output().find("could not be restored after 2 tries"), std::string::npos) << termctl.output();
}
