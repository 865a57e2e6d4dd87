/*
 * Creates a pseudo-terminal line for one session: opens and unlocks a master, holds the raw slave
 * open, and runs a thread serving the master through serve_stream until stopped. Host input and
 * close events on the slave both drop exclusive mode, while the speaker and pacer shape what goes
 * back.
 */
#include "sim/core/pty_transport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "sim/core/diagnostics.h"
#include "sim/core/stream_server.h"

namespace velsim {

namespace {

// Throws std::system_error with the errno the failing call left.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

UniqueFd open_master() {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!master) fail("posix_openpt");
  // grantpt and unlockpt must succeed before the slave side can be opened.
  if (::grantpt(master.get()) != 0) fail("grantpt");
  if (::unlockpt(master.get()) != 0) fail("unlockpt");
  return master;
}

std::string slave_path(int master) {
  std::array<char, 128> name{};
  if (::ptsname_r(master, name.data(), name.size()) != 0) fail("ptsname_r");
  return name.data();
}

// Held for the line's whole life, so the master never sees the hang-up of a
// host closing and reopening the port. Raw mode: no echo, no translation.
UniqueFd open_raw_slave(const std::string& path) {
  UniqueFd slave(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave) fail("open pty slave");
  termios mode{};
  if (::tcgetattr(slave.get(), &mode) != 0) fail("tcgetattr");
  ::cfmakeraw(&mode);
  if (::tcsetattr(slave.get(), TCSANOW, &mode) != 0) fail("tcsetattr");
  return slave;
}

}  // namespace

PtyTransport::PtyTransport(const LineProtocolFactory& make_session, unsigned pace_baud)
    : master_(open_master()),
      path_(slave_path(master_.get())),
      slave_(open_raw_slave(path_)),
      exclusive_(slave_.get(), path_),
      session_(make_session(LineContext{path_, speaker_})),
      pacer_(pace_baud) {
  // Checked before the thread starts, so a throw here leaves no thread to join.
  if (!session_) throw std::invalid_argument("no session for " + path_);
  // Started last, once the members run() uses have been built.
  thread_ = std::thread([this] { run(); });
}

PtyTransport::~PtyTransport() {
  stop_.notify();
  // Joining after the stop signal means run() has returned before members are destroyed.
  thread_.join();
}

void PtyTransport::run() {
  // ends_with_peer is false because the held slave keeps the line up when a host closes the port.
  const ServedStream line{.fd = master_.get(),
                          .channel = Channel::Tty,
                          .ends_with_peer = false,
                          .side_fd = exclusive_.close_events_fd(),
                          .on_side_event = [this] { exclusive_.on_close_events(); },
                          .on_input = [this] { exclusive_.release(); }};
  if (serve_stream(line, *session_, speaker_, {received_, pacer_, stop_, path_}) == StreamEnd::Failed) {
    note(path_, "poll failed, line stops");
  }
}

}  // namespace velsim
