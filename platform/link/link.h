// A link to a terminal: a serial line, a TCP connection or a descriptor
// adopted from elsewhere, behind one interface. Protocol libraries keep their
// own policy (port search, echo, time limits, error codes, log format) and
// talk through this; any number of links may be open in one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <netinet/in.h>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace velmora::link {

using Bytes = std::vector<std::uint8_t>;
using Deadline = velmora::platform::Deadline;

enum class LinkKind { Serial, Tcp };

// How one read ended.
enum class ReadStatus {
  Data,      // bytes arrived
  TimedOut,  // the deadline passed with nothing to read
  Closed,    // the peer closed the connection or hung up the line
  Failed,    // the descriptor reported an error
};

struct ReadResult {
  ReadStatus status = ReadStatus::TimedOut;
  Bytes bytes;
};

// Modem control lines of a serial port.
enum class ModemOutput { Dtr, Rts };
struct ModemInputs {
  bool cts = false;
  bool dsr = false;
  bool dcd = false;
  bool ring = false;
};
// NoSuchLine: the link has no modem lines (a TCP connection, or a
// pseudo-terminal, which refuses the calls); callers then let the
// conversation on the wire decide.
enum class ModemAccess { Done, NoSuchLine, Failed };

class Link;

// Sees every write and read of the links it is set on, so that a library can
// write its own communication log. Called on the thread that uses the link.
class LinkTap {
 public:
  virtual ~LinkTap() = default;
  virtual void sent(const Link& link, std::span<const std::uint8_t> bytes, bool ok) = 0;
  virtual void received(const Link& link, const ReadResult& result) = 0;
  virtual void closed(const Link& link) {}
};

class Link {
 public:
  explicit Link(int fd, LinkKind kind) : fd_(fd), kind_(kind) {}
  virtual ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  LinkKind kind() const { return kind_; }
  // The descriptor, for poll; -1 once closed.
  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

  void setTap(LinkTap* tap) { tap_ = tap; }

  // Writes the whole buffer at once; false on any error or once closed.
  bool write(std::span<const std::uint8_t> bytes);

  // Waits until bytes arrive or the deadline passes, then reads what is there,
  // up to `capacity` bytes. A passed deadline still takes what already waits.
  ReadResult read(std::size_t capacity, const Deadline& deadline);

  // True when bytes wait before the deadline passes.
  bool waitReadable(const Deadline& deadline) const;
  bool waitWritable(const Deadline& deadline) const;

  // Bytes waiting to be read; -1 on error.
  int queued() const;

  // Discards whatever was received and not yet read.
  virtual void purgeInput() = 0;

  virtual ModemAccess setModemOutput(ModemOutput line, bool on) { return ModemAccess::NoSuchLine; }
  virtual ModemAccess readModemInputs(ModemInputs& inputs) { return ModemAccess::NoSuchLine; }

  // Closes the descriptor; the link stays an object that fails every call.
  void close();

 protected:
  virtual bool writeOnce(std::span<const std::uint8_t> bytes) = 0;
  // Reads without waiting: the count, 0 when the peer closed, kNothingYet
  // when nothing waits, -1 on error.
  static constexpr long kNothingYet = -2;
  virtual long readNow(std::uint8_t* buffer, std::size_t capacity) = 0;
  virtual void closeDescriptor(int fd) = 0;

 private:
  int fd_;
  LinkKind kind_;
  LinkTap* tap_ = nullptr;
};

// Serial line through the platform's termios layer (exclusive, raw).
enum class SerialOpenError { None, CannotOpen, SettingsRefused };
struct SerialOpen {
  std::unique_ptr<Link> link;
  SerialOpenError error = SerialOpenError::None;
};
SerialOpen openSerialLink(const std::string& devicePath, const velmora::platform::serial::LineSettings& line);

// TCP connection within `timeoutMs`; nothing when it cannot be made.
std::unique_ptr<Link> connectTcpLink(const in_addr& address, std::uint16_t port, int timeoutMs);

// Takes over a descriptor opened elsewhere (a serial device or a connected
// socket); the link closes it.
std::unique_ptr<Link> adoptLink(int fd, LinkKind kind);

}  // namespace velmora::link
