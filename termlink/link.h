// The library's side of its links: opening an endpoint as the current
// conversation (with the library's error codes), and the bounded reads of the
// protocol, whose rules differ between a serial line and the LAN. Every call
// names the link it talks on; a null link (the conversation was closed, as
// after an old-type terminal's handshake) reaches nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "termlink/bytes.h"
#include "termlink/link_opening.h"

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

// Sets the last error an opening leaves: none when it opened.
void noteOpening(OpenOutcome outcome);

// Opens the endpoint's link as the current conversation; the last error
// tells why it failed (and is cleared when it opens).
Link* openLink(const Endpoint& endpoint);

// The current conversation's link; null when there is none.
Link* currentLink();

bool writeLink(Link* link, std::span<const std::uint8_t> data);
// One bounded read: on a serial line up to 3000 ms, possibly nothing; on the
// LAN up to 1 s, failing when nothing comes.
std::optional<Bytes> readLink(Link* link, std::size_t capacity);
// Waits for the next bytes within `timeoutMs`: nothing when the time passed,
// a failure when the link failed (on the LAN also when a second passes
// without data).
std::optional<Bytes> pollLink(Link* link, std::size_t capacity, int timeoutMs);
// Closes a link, wherever the library keeps it.
void closeLink(Link* link);

}  // namespace termlink
