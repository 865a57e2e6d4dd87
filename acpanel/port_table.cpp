#include "acpanel/port_table.h"

#include <array>

#include "acpanel/line.h"
#include "acpanel/wire.h"
#include "platform/com_ports.h"

namespace acpanel::port_table {

namespace {

namespace serial = velmora::platform::serial;
using velmora::link::Link;

// The library's ports: one link each, so that opening or closing one never
// touches another.
struct Ports {
  std::array<std::unique_ptr<Link>, kLastPort + 1> links;
  int current = 0;
};

Ports& ports() {
  static Ports table;
  return table;
}

bool valid(int port) { return port >= kFirstPort && port <= kLastPort; }

}  // namespace

bool open(int port) {
  if (!valid(port)) return false;
  close(port);
  serial::LineSettings settings;
  settings.baud = wire::kBaud;
  settings.dataBits = 8;
  settings.parity = serial::Parity::None;
  settings.stopBits = 0;  // as the port had them
  auto opened = velmora::link::openSerialLink(velmora::platform::comDevicePath(port), settings);
  if (opened.link == nullptr) return false;
  // RTS on where the port has the line; a pseudo-terminal has none.
  opened.link->setModemOutput(velmora::link::ModemOutput::Rts, true);
  line::purgeBoth(*opened.link);
  ports().links[static_cast<std::size_t>(port)] = std::move(opened.link);
  return true;
}

bool close(int port) {
  if (!valid(port)) return false;
  auto& slot = ports().links[static_cast<std::size_t>(port)];
  if (slot == nullptr) return true;
  slot->close();
  slot.reset();
  return true;
}

bool isOpen(int port) { return link(port) != nullptr; }

Link* link(int port) {
  if (!valid(port)) return nullptr;
  Link* l = ports().links[static_cast<std::size_t>(port)].get();
  return l != nullptr && l->isOpen() ? l : nullptr;
}

int current() { return ports().current; }

void setCurrent(int port) { ports().current = port; }

}  // namespace acpanel::port_table
