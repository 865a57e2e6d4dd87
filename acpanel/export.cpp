/*
 * Turns a caller buffer into a panel target. The port becomes current as soon as it parses, even
 * when it turns out closed or the address is bad.
 */
#include "acpanel/export.h"

#include "acpanel/port_table.h"

namespace acpanel {

std::optional<Target> targetOf(const char* buffer) {
  const auto port = caller_buffer::port(buffer);
  if (!port) return std::nullopt;
  port_table::setCurrent(*port);
  Link* link = port_table::link(*port);
  if (link == nullptr) return std::nullopt;
  const auto address = caller_buffer::address(buffer);
  if (!address) return std::nullopt;
  return Target{*link, *port, *address};
}

}  // namespace acpanel
