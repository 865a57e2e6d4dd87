/*
 * Drives serial devices through termios: open takes the device exclusively, makes it raw with the
 * requested line settings and flushes old input, and close releases it. apply keeps the port's own
 * size, stop and parity bits across cfmakeraw, so each field of a LineChange left empty stays as
 * it was. Reads and writes are non-blocking, and poll does the waiting. writeAll waits out a full
 * output queue.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial_termios.h"

namespace velmora::platform::serial {

// Only these rates map; any other gives B0, which apply and supportedBaud take as unsupported.
speed_t speedOf(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

void setParity(termios& tio, Parity parity) {
  // All parity bits are cleared first, so going from Mark to Odd leaves no CMSPAR behind.
  tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
  switch (parity) {
    case Parity::None: break;
    case Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: tio.c_cflag |= PARENB; break;
    case Parity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
  }
}

namespace {

// The bits of c_cflag that a raw port keeps from its settings.
constexpr tcflag_t kParityBits = PARENB | PARODD | CMSPAR;
constexpr tcflag_t kLineBits = CSIZE | CSTOPB | kParityBits;

bool isPseudoTerminal(int fd) {
  char name[64];
  return ::ttyname_r(fd, name, sizeof name) == 0 && std::strncmp(name, "/dev/pts/", 9) == 0;
}

tcflag_t sizeBits(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    // Any count other than 5, 6 or 7 gives 8 data bits.
    default: return CS8;
  }
}

}  // namespace

bool apply(int fd, const LineChange& change) {
  termios tio {};
  if (::tcgetattr(fd, &tio) != 0) return false;
  // cfmakeraw rewrites the size and parity bits, so the port's own line bits are saved and put
  // back; a field the change leaves empty then keeps the port's value.
  const tcflag_t kept = tio.c_cflag & kLineBits;
  ::cfmakeraw(&tio);
  tio.c_cflag = (tio.c_cflag & ~kLineBits) | kept;
  if (change.baud != 0) {
    const speed_t speed = speedOf(change.baud);
    // An unknown rate fails before tcsetattr, leaving the port as it was.
    if (speed == B0) return false;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
  }
  if (change.dataBits) tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | sizeBits(*change.dataBits);
  if (change.parity) setParity(tio, *change.parity);
  if (change.stopBits) {
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    // Any count other than 2 means one stop bit.
    if (*change.stopBits == 2) tio.c_cflag |= CSTOPB;
  }
  // CLOCAL ignores the modem lines and CREAD enables receiving; with the XON/XOFF flags cleared,
  // the bytes 0x11 and 0x13 arrive as data.
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // VMIN and VTIME at 0 make read return at once; the waiting is done with poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &tio) == 0) return true;
  // A pseudo-terminal has no mark or space parity: it keeps the parity it had.
  if ((tio.c_cflag & CMSPAR) == 0 || !isPseudoTerminal(fd)) return false;
  // Retries with the parity bits the port had, on a pseudo-terminal only and only when CMSPAR was
  // asked for.
  tio.c_cflag = (tio.c_cflag & ~kParityBits) | (kept & kParityBits);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool supportedBaud(int baud) { return baud == 0 || speedOf(baud) != B0; }

int open(const std::string& devicePath, const LineSettings& settings) {
  int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fd < 3) {  // keep 0 free as the "no port" value
    // F_DUPFD_CLOEXEC gives the lowest free descriptor at or above 3.
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    if (moved < 0) return -1;
    fd = moved;
  }
  // A device that is not a terminal, or that refuses exclusive mode, is closed and reported as not
  // opened.
  if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return -1;
  }
  const std::optional<int> stopBits =
      settings.stopBits != 0 ? std::optional<int>(settings.stopBits) : std::nullopt;
  if (!apply(fd, LineChange{settings.baud, settings.dataBits, settings.parity, stopBits})) {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    // Exclusive mode is released before the device is closed.
    return -2;
  }
  // Bytes the line delivered before this open belong to nobody.
  ::tcflush(fd, TCIFLUSH);
  return fd;
}

void close(int fd) {
  // Descriptors 0 and below are taken as no port.
  if (fd <= 0) return;
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

bool writeAll(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The output queue is full: wait for it to drain (a pending write).
      pollfd p {fd, POLLOUT, 0};
      // Each stall waits up to 3000 ms for room; a write that gives 0 bytes fails below.
      if (::poll(&p, 1, 3000) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

int queued(int fd) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0) return -1;
  return n;
}

void purgeInput(int fd) { ::tcflush(fd, TCIFLUSH); }

bool waitReadable(int fd, int timeoutMs) {
  pollfd p {fd, POLLIN, 0};
  for (;;) {
    // A negative timeout polls once without waiting.
    int r = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & POLLIN) != 0;
  }
}

int readSome(int fd, std::uint8_t* buf, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::read(fd, buf, capacity);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    // EAGAIN reports 0 bytes, the same as a read that returns nothing.
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

}  // namespace velmora::platform::serial
