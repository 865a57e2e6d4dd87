/*
 * Runs a group of card terminals behind one pseudo-terminal. The constructor checks the terminal
 * list, opens the master side, opens and holds the slave in raw mode, and then starts a thread
 * running run(). That thread polls the master, the stop event and the exclusive-release close
 * events. Each chunk the host writes is logged in received_, counted by the pacer and answered by
 * the line session, and the answer goes back out through the master. The destructor signals the
 * stop event and joins the thread inside its body, so the thread has finished before any member is
 * destroyed.
 */
#include "sim/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <stdexcept>
#include <system_error>

#include "sim/diagnostics.h"
#include "sim/reply_writer.h"

namespace velsim {

namespace {

// Without this pause, a master that keeps reporting POLLHUP or POLLERR would make poll return at
// once in a tight loop; 20 ms between retries keeps the thread idle while still reacting to a
// stop.
constexpr auto kHangupPause = std::chrono::milliseconds(20);

// errno is read when the exception is built, so this must be called straight after the failing
// call, before anything else can overwrite errno.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Takes the list by value and hands it back unchanged, so it can sit in the member initialiser.
// For example, machine numbers 1, 2, 1 pass the first two inserts, and the third insert returns
// false and throws.
std::vector<std::shared_ptr<CardTerminal>> checked(std::vector<std::shared_ptr<CardTerminal>> terminals) {
  if (terminals.empty()) throw std::invalid_argument("a serial line needs at least one terminal");
  std::set<std::uint8_t> numbers;
  for (const auto& t : terminals) {
    if (!t) throw std::invalid_argument("null terminal");
    if (!numbers.insert(t->machine_number()).second) {
      throw std::invalid_argument("machine number " + std::to_string(t->machine_number()) +
                                  " appears twice on one line");
    }
  }
  return terminals;
}

UniqueFd open_master() {
  // The master is non-blocking, so the read in take_input returns at once when poll woke for a
  // hang-up rather than for data.
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!master) fail("posix_openpt");
  // grantpt and unlockpt must both succeed before the slave can be opened by open_raw_slave or by
  // the host.
  if (::grantpt(master.get()) != 0) fail("grantpt");
  if (::unlockpt(master.get()) != 0) fail("unlockpt");
  return master;
}

std::string slave_path(int master) {
  std::array<char, 128> name{};
  // ptsname_r writes into the caller's buffer and fails rather than truncating when the name does
  // not fit in 128 bytes.
  if (::ptsname_r(master, name.data(), name.size()) != 0) fail("ptsname_r");
  return name.data();
}

// Held for the line's whole life, so the master never sees the hang-up of a
// host closing and reopening the port. Raw mode: no echo, no translation.
UniqueFd open_raw_slave(const std::string& path) {
  UniqueFd slave(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave) fail("open pty slave");
  termios mode{};
  // The current settings are read first, so cfmakeraw changes only the raw-mode flags and keeps
  // everything else as the driver set it.
  if (::tcgetattr(slave.get(), &mode) != 0) fail("tcgetattr");
  ::cfmakeraw(&mode);
  if (::tcsetattr(slave.get(), TCSANOW, &mode) != 0) fail("tcsetattr");
  return slave;
}

}  // namespace

// Members are built in header declaration order. path_ needs master_, slave_ needs path_,
// exclusive_ needs slave_, and session_ needs the checked terminals_. thread_ is declared last, so
// run() starts only when every member it uses exists. If any earlier step throws, no thread was
// ever started.
PtyLine::PtyLine(std::vector<std::shared_ptr<CardTerminal>> terminals, unsigned pace_baud)
    : terminals_(checked(std::move(terminals))),
      master_(open_master()),
      path_(slave_path(master_.get())),
      slave_(open_raw_slave(path_)),
      exclusive_(slave_.get(), path_),
      session_(terminals_, Addressing::MachineNumber, path_),
      pacer_(pace_baud),
      thread_([this] { run(); }) {}

PtyLine::~PtyLine() {
  // run() returns as soon as the stop event is readable, which lets join finish.
  stop_.notify();
  thread_.join();
}

// A linear search. checked() has made machine numbers unique, so the first match is the only one.
CardTerminal& PtyLine::terminal(std::uint8_t machine_number) const {
  for (const auto& t : terminals_) {
    if (t->machine_number() == machine_number) return *t;
  }
  throw std::out_of_range("no terminal " + std::to_string(machine_number) + " on " + path_);
}

// Stop is tested before input on every wake-up. If the stop event and host data arrive together,
// the thread returns without answering that data.
void PtyLine::run() {
  // A paced line sleeps for the wire time of every reply; the default timer
  // slack (50 us a sleep) would add up over thousands of frames.
  if (pacer_.baud() != 0) ::prctl(PR_SET_TIMERSLACK, 1UL);
  std::array<pollfd, 3> watched{{{master_.get(), POLLIN, 0},
                                 {stop_.fd(), POLLIN, 0},
                                 {exclusive_.close_events_fd(), POLLIN, 0}}};
  for (;;) {
    for (auto& w : watched) w.revents = 0;
    // No timeout is set: the thread sleeps until the host writes, a stop arrives or a close event
    // needs handling. An EINTR only restarts the wait.
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      note(path_, "poll failed, line stops");
      return;
    }
    if (watched[1].revents) return;
    // Close events are handled before input, so the exclusive state is up to date when a chunk is
    // read on the same wake-up.
    if (watched[2].revents & POLLIN) exclusive_.on_close_events();
    if (watched[0].revents & POLLIN) {
      take_input();
    } else if (watched[0].revents & (POLLHUP | POLLERR)) {
      // Hang-up without input: wait out kHangupPause, but return at once if a stop arrives during
      // the wait.
      if (stop_.wait_for(kHangupPause)) return;
    }
  }
}

// Reads at most 4096 bytes per wake-up. A longer burst stays readable and is picked up by the next
// poll.
void PtyLine::take_input() {
  std::array<std::uint8_t, 4096> chunk;
  const auto got = ::read(master_.get(), chunk.data(), chunk.size());
  // Zero or a negative result, such as EAGAIN from the non-blocking master, adds nothing to the
  // log and sends no answer.
  if (got <= 0) return;
  // The exclusive hold is released before the answer is written, and it happens on every chunk the
  // host sends.
  exclusive_.release();
  const auto input = ByteView(chunk.data(), static_cast<std::size_t>(got));
  received_.append(input);
  // The pacer is told the received length before the reply goes out, so the reply's wire time is
  // worked out after this input.
  pacer_.received(input.size());
  // A terminal that drops the connection on a serial line just falls silent.
  send_output(master_.get(), Channel::Tty, session_.answer(input), pacer_, stop_, path_);
}

}  // namespace velsim
