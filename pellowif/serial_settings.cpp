#include "pellowif/serial_settings.h"

#include <termios.h>
#include <unistd.h>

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

bool apply(int fd, int baud, int dataBits, int parity, int stopBits) {
  serial::LineChange change;
  change.baud = baud > 0 ? baud : 0;
  if (dataBits >= 4 && dataBits <= 8) change.dataBits = dataBits < 5 ? 5 : dataBits;
  if (parity >= 0 && parity <= 4) change.parity = static_cast<serial::Parity>(parity);
  if (stopBits >= 0 && stopBits <= 3) change.stopBits = stopBits == 0 ? 1 : 2;
  return serial::apply(fd, change);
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
