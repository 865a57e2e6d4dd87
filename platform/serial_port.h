// Serial ports through termios. A port is an open file descriptor (never 0,
// which callers use for "no port"); reads wait with poll and deadlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };

struct LineSettings {
  int baud = 0;  // 0 keeps the port's current rate
  int dataBits = 8;
  Parity parity = Parity::None;
  int stopBits = 1;  // 0 keeps the port's own
};

// A change to an open port's line: each field left empty keeps the port's
// own setting; baud 0 keeps its rate.
struct LineChange {
  int baud = 0;
  std::optional<int> dataBits;  // 5..8
  std::optional<Parity> parity;
  std::optional<int> stopBits;  // 1 or 2
};

// Sets an open port raw with the change applied. A pseudo-terminal, which
// has no mark or space parity, keeps the parity it had: no failure.
// False when the rate is not one this layer can set or the port refuses.
bool apply(int fd, const LineChange& change);

// Opens a device for reading and writing, exclusive, raw, with the given
// line settings, and discards whatever was received before. -1 when the device cannot
// be opened; -2 when it opened but the settings could not be applied (the
// device is closed again).
int open(const std::string& devicePath, const LineSettings& settings);

void close(int fd);

// Writes the whole buffer; false on any error.
bool writeAll(int fd, std::span<const std::uint8_t> data);

// Bytes waiting in the receive queue, -1 on error.
int queued(int fd);

// Discards the receive queue.
void purgeInput(int fd);

// Waits until bytes are queued or the time passes; true when bytes wait.
bool waitReadable(int fd, int timeoutMs);

// Reads what is there, up to `capacity` bytes, without waiting. -1 on error.
int readSome(int fd, std::uint8_t* buf, std::size_t capacity);

// True when `baud` is a rate this layer can set.
bool supportedBaud(int baud);

}  // namespace velmora::platform::serial
