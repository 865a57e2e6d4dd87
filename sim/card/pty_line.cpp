/*
 * Sets up a pseudo-terminal line whose terminals are found by machine number. Each line context
 * gets its own LineSession over the same shared terminal list.
 */
#include "sim/card/pty_line.h"

#include <stdexcept>
#include <string>

namespace velsim {

namespace {

unsigned machine_number_of(const CardTerminal& terminal) { return terminal.machine_number(); }

}  // namespace

LineProtocolFactory serial_line_sessions(std::vector<std::shared_ptr<CardTerminal>> terminals) {
  return [terminals = std::move(terminals)](const LineContext& context) {
    return std::make_unique<LineSession>(terminals, Addressing::MachineNumber, std::string(context.where));
  };
}

// terminals_ is declared before transport_, so it already holds the moved list when
// terminals_.all() is passed to the transport.
PtyLine::PtyLine(std::vector<std::shared_ptr<CardTerminal>> terminals, unsigned pace_baud)
    : terminals_(std::move(terminals), machine_number_of),
      transport_(serial_line_sessions(terminals_.all()), pace_baud) {}

CardTerminal& PtyLine::terminal(std::uint8_t machine_number) const {
  // An unknown number throws std::out_of_range, naming the number and the line's path.
  if (auto* found = terminals_.addressed(machine_number)) return *found;
  throw std::out_of_range("no terminal " + std::to_string(machine_number) + " on " + path());
}

}  // namespace velsim
