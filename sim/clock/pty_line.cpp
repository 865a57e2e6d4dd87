/*
 * Builds a pseudo-terminal line of clocks. The clocks are indexed by their IDs, and each session
 * the transport opens is a serial LineSession over that same list; clock() looks one up by ID and
 * throws when none matches.
 */
#include "sim/clock/pty_line.h"

#include <stdexcept>
#include <string>

#include "sim/clock/line_session.h"

namespace velsim::clocks {

namespace {

unsigned id_of(const ClockDevice& clock) { return clock.id(); }

}  // namespace

LineProtocolFactory serial_line_sessions(std::vector<std::shared_ptr<ClockDevice>> clocks) {
  return [clocks = std::move(clocks)](const LineContext& context) {
    return std::make_unique<LineSession>(clocks, std::string(context.where), LineKind::Serial);
  };
}

PtyLine::PtyLine(std::vector<std::shared_ptr<ClockDevice>> clocks, unsigned pace_baud)
    : clocks_(std::move(clocks), id_of), transport_(serial_line_sessions(clocks_.all()), pace_baud) {}

ClockDevice& PtyLine::clock(unsigned id) const {
  if (auto* found = clocks_.addressed(id)) return *found;
  throw std::out_of_range("no clock " + std::to_string(id) + " on " + path());
}

}  // namespace velsim::clocks
