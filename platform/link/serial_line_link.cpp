// Serial lines: the platform's termios port behind the link interface, with
// its modem control lines.
#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/link/link.h"

namespace velmora::link {

namespace ps = velmora::platform::serial;

namespace {

// A pseudo-terminal refuses the modem calls with one of these.
ModemAccess failureOf(int error) {
  // These errors mean the port has no modem lines to drive, so the caller lets the wire decide;
  // any other error is a real failure.
  return error == ENOTTY || error == EINVAL || error == ENOTSUP ? ModemAccess::NoSuchLine : ModemAccess::Failed;
}

class SerialLineLink final : public Link {
 public:
  explicit SerialLineLink(int fd) : Link(fd, LinkKind::Serial) {}
  // Closes here rather than in ~Link, because by the time the base destructor runs, this class's
  // closeDescriptor can no longer be reached.
  ~SerialLineLink() override { close(); }

  void purgeInput() override {
    if (isOpen()) ps::purgeInput(fd());
  }

  ModemAccess setModemOutput(ModemOutput line, bool on) override {
    int bits = line == ModemOutput::Dtr ? TIOCM_DTR : TIOCM_RTS;
    if (!isOpen()) return ModemAccess::Failed;
    // TIOCMBIS raises the line and TIOCMBIC drops it.
    if (::ioctl(fd(), on ? TIOCMBIS : TIOCMBIC, &bits) != 0) return failureOf(errno);
    return ModemAccess::Done;
  }

  ModemAccess readModemInputs(ModemInputs& inputs) override {
    int bits = 0;
    if (!isOpen()) return ModemAccess::Failed;
    if (::ioctl(fd(), TIOCMGET, &bits) != 0) return failureOf(errno);
    // DCD comes from the TIOCM_CAR bit.
    inputs = {(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_CAR) != 0, (bits & TIOCM_RNG) != 0};
    return ModemAccess::Done;
  }

 protected:
  bool writeOnce(std::span<const std::uint8_t> bytes) override { return ps::writeAll(fd(), bytes); }

  long readNow(std::uint8_t* buffer, std::size_t capacity) override {
    const ssize_t n = ::read(fd(), buffer, capacity);
    if (n >= 0) return n;
    // Nothing waiting on the non-blocking descriptor, or an interrupted call: Link::read then
    // polls again.
    if (errno == EAGAIN || errno == EINTR) return kNothingYet;
    // A pseudo-terminal whose other side went away answers EIO: a hang-up.
    return errno == EIO ? 0 : -1;
  }

  void closeDescriptor(int fd) override { ps::close(fd); }
};

}  // namespace

SerialOpen openSerialLink(const std::string& devicePath, const ps::LineSettings& line) {
  const int fd = ps::open(devicePath, line);
  if (fd == -1) return {nullptr, SerialOpenError::CannotOpen};
  // ps::open answers -1 when the device will not open and -2 when its settings are refused.
  if (fd < 0) return {nullptr, SerialOpenError::SettingsRefused};
  return {std::make_unique<SerialLineLink>(fd), SerialOpenError::None};
}

// Declared again in tcp_link.cpp, where adoptLink calls it; the descriptor keeps the line settings
// it already has.
std::unique_ptr<Link> adoptSerial(int fd) { return std::make_unique<SerialLineLink>(fd); }

}  // namespace velmora::link
