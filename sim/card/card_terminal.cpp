/*
 * Builds a card terminal model and answers from it. machine_number and snapshot read the shared
 * state under the terminal's mutex, while the answers drawn from the generation need no lock
 * because the generation is const after construction.
 */
#include "sim/card/card_terminal.h"

#include "sim/card/wire.h"

namespace velsim {

std::string_view to_string(Generation generation) {
  // Any value other than NewType reads as old-type.
  return generation == Generation::NewType ? "new-type" : "old-type";
}

CardTerminal::CardTerminal(Generation generation, std::uint8_t machine_number) : generation_(generation) {
  state_.machine_number = machine_number;
}

std::uint8_t CardTerminal::machine_number() const {
  std::lock_guard lock(mutex_);
  return state_.machine_number;
}

std::uint8_t CardTerminal::wake_answer() const {
  // The answer depends only on the generation fixed at construction, so no lock is taken.
  return generation_ == Generation::NewType ? card::wire::kNewTypeAnswer : card::wire::kOldTypeAnswer;
}

TerminalState CardTerminal::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

}  // namespace velsim
