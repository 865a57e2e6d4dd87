// The current link: the serial port when a serial handle is set and no
// socket is, otherwise the socket. Commands talk through it without caring
// which transport carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "termlink/bytes.h"

namespace termlink {

// Where a terminal is reached: machine number and port search start on a
// serial line, or an IP address text on the LAN.
struct Endpoint {
  bool lan = false;
  int machine = 0;
  int port = 0;
  std::string ip;

  static Endpoint serial(int machine, int port) { return {false, machine, port, {}}; }
  static Endpoint network(const char* ip) { return {true, 0, 0, ip != nullptr ? ip : ""}; }
  // The address byte of the wake-up frame.
  std::uint8_t wakeAddress() const;
  // Null text stands for a missing address.
  const char* ipText() const { return ip.c_str(); }
};

// Opens the endpoint's link; it becomes the current link.
bool openLink(const Endpoint& endpoint);

bool currentIsSerial();
bool writeLink(std::span<const std::uint8_t> data);
// One bounded read of the current link (up to 3000 ms).
std::optional<Bytes> readLink(std::size_t capacity);
// Waits for the next bytes of the current link within `timeoutMs`: nothing
// when the time passed, a failure when the link failed (on the LAN also when
// a second passes without data).
std::optional<Bytes> pollLink(std::size_t capacity, int timeoutMs);
void closeLink();

}  // namespace termlink
