#include "pellowif/serial_settings.h"

#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "pellowif/pellowif.h"
#include "platform/serial_termios.h"

namespace pellowif::serial_settings {

namespace serial = velmora::platform::serial;

// The parity numbers of the exports are the order of serial::Parity.
static_assert(static_cast<int>(serial::Parity::None) == PW_PARITY_NONE &&
              static_cast<int>(serial::Parity::Odd) == PW_PARITY_ODD &&
              static_cast<int>(serial::Parity::Even) == PW_PARITY_EVEN &&
              static_cast<int>(serial::Parity::Mark) == PW_PARITY_MARK &&
              static_cast<int>(serial::Parity::Space) == PW_PARITY_SPACE);

namespace {

bool isPseudoTerminal(int fd) {
  char name[64];
  return ::ttyname_r(fd, name, sizeof name) == 0 && std::strncmp(name, "/dev/pts/", 9) == 0;
}

}  // namespace

bool apply(int fd, int baud, int dataBits, int parity, int stopBits) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  if (baud > 0) {
    const speed_t speed = serial::speedOf(baud);
    if (speed == B0) return false;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
  }
  if (dataBits >= 4 && dataBits <= 8) {
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    tio.c_cflag |= dataBits <= 5 ? CS5 : dataBits == 6 ? CS6 : dataBits == 7 ? CS7 : CS8;
  }
  if (parity >= 0 && parity <= 4) serial::setParity(tio, static_cast<serial::Parity>(parity));
  if (stopBits >= 0 && stopBits <= 3) {
    if (stopBits == 0) {
      tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    } else {
      tio.c_cflag |= CSTOPB;
    }
  }
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &tio) == 0) return true;
  if ((parity == PW_PARITY_MARK || parity == PW_PARITY_SPACE) && isPseudoTerminal(fd)) {
    tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
  }
  return false;
}

int parityOf(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return -1;
  if ((tio.c_cflag & PARENB) == 0) return PW_PARITY_NONE;
  const bool odd = (tio.c_cflag & PARODD) != 0;
  if ((tio.c_cflag & CMSPAR) != 0) return odd ? PW_PARITY_MARK : PW_PARITY_SPACE;
  return odd ? PW_PARITY_ODD : PW_PARITY_EVEN;
}

// A write counts as sent once it returned, as the acknowledgements of the
// record stream must: the output is drained, never thrown away (on a
// pseudo-terminal an output flush would drop bytes the far end has not read).
void purgeBoth(int fd) {
  ::tcdrain(fd);
  ::tcflush(fd, TCIFLUSH);
}

}  // namespace pellowif::serial_settings
