/*
 * Wires up one line of panels: the panels are indexed by address, a modem is made only when the
 * options ask for one, and a pseudo-terminal transport gets a factory that builds a fresh
 * LineSession for each context it reports.
 */
#include "sim/panel/panel_line.h"

#include <stdexcept>

namespace velsim::panels {

LineProtocolFactory panel_line_sessions(std::vector<std::shared_ptr<PanelDevice>> panels,
                                        std::shared_ptr<Modem> modem, std::chrono::milliseconds turnaround) {
  // The lambda owns the panel list and the modem pointer, so every session it makes shares the
  // same devices and the same modem.
  return [panels = std::move(panels), modem = std::move(modem), turnaround](const LineContext& context) {
    return std::make_unique<LineSession>(panels, std::string(context.where), context.speaker, modem, turnaround);
  };
}

// Members start in declaration order, so panels_ and modem_ are built before transport_ reads
// them; reordering the fields would hand the transport unbuilt members.
PanelLine::PanelLine(std::vector<std::shared_ptr<PanelDevice>> panels, PanelLineOptions options)
    : panels_(std::move(panels), [](const PanelDevice& p) { return p.address(); }),
      modem_(options.modem ? std::make_shared<Modem>(options.modem_timing) : nullptr),
      transport_(panel_line_sessions(panels_.all(), modem_, options.turnaround), options.pace_baud) {}

PanelDevice& PanelLine::panel(unsigned address) const {
  if (auto* found = panels_.addressed(address)) return *found;
  throw std::out_of_range("no panel " + std::to_string(address) + " on " + path());
}

Modem& PanelLine::modem() const {
  if (!modem_) throw std::logic_error("no modem on " + path());
  return *modem_;
}

}  // namespace velsim::panels
