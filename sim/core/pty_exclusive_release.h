// A host opens the serial device with exclusive mode (TIOCEXCL). The
// simulator keeps the slave side open, so that mode would outlive the host's
// close and its next open would fail with EBUSY (for users without
// CAP_SYS_ADMIN). The line therefore drops exclusive mode whenever the host
// has used the line and whenever anyone closes the device.
#pragma once

#include <string>

#include "sim/core/unique_fd.h"

namespace velsim {

class PtyExclusiveRelease {
 public:
  PtyExclusiveRelease(int slave_fd, const std::string& slave_path);
  // Readable when the device was closed; -1 when closes cannot be watched.
  int close_events_fd() const { return watch_.get(); }
  // Consumes the close events and drops exclusive mode.
  void on_close_events();
  void release() const;

 private:
  int slave_fd_;
  UniqueFd watch_;
};

}  // namespace velsim
