// Builds lines of model terminals and the host frames tests feed them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "sim/card/card_terminal.h"
#include "sim/card/frames.h"
#include "sim/card/line_session.h"
#include "sim/card/new_type_bodies.h"

namespace velsim::testing {

// Members are built in the order they are declared, and the session is built from `terminals`, so
// `terminals` must stay declared before `session`.
struct TestLine {
  // Generation and machine number of each terminal on the line.
  using Layout = std::vector<std::pair<Generation, std::uint8_t>>;

  // Terminals are addressed by machine number unless told otherwise.
  explicit TestLine(const Layout& layout, Addressing addressing = Addressing::MachineNumber)
      : terminals(make(layout)), session(terminals, addressing, "test line") {}

  // Passes host bytes to the session and returns whatever the line answers.
  Bytes feed(const Bytes& bytes) { return session.feed(bytes); }
  // at() throws std::out_of_range for an index past the last terminal.
  CardTerminal& terminal(std::size_t index = 0) { return *terminals.at(index); }

  std::vector<std::shared_ptr<CardTerminal>> terminals;
  LineSession session;

 private:
  // Makes one terminal per layout entry, in the order of the layout.
  static std::vector<std::shared_ptr<CardTerminal>> make(const Layout& layout) {
    std::vector<std::shared_ptr<CardTerminal>> made;
    for (const auto& [generation, number] : layout) made.push_back(std::make_shared<CardTerminal>(generation, number));
    return made;
  }
};

inline Bytes wake(std::uint8_t address, std::uint8_t command = 1) { return encode_wake_frame(address, command); }

// Wraps a command body in a new-type frame with the given sequence number.
inline Bytes command_frame(std::uint8_t sequence, std::uint8_t command, std::uint8_t sub, std::uint8_t param,
                           const Bytes& payload = {}) {
  return encode_new_frame(sequence, command_body(command, sub, param, payload));
}

inline Bytes status_frame(std::uint8_t sequence, std::uint8_t status) {
  return encode_new_frame(sequence, status_body(status));
}

// `a` is taken by value, so the caller's bytes are not changed.
inline Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// This equals what the tests' timed reads return when nothing arrives before the wait ends.
inline const Bytes kNoReply{};
// The ASCII NAK control byte.
inline const Bytes kNak{0x15};
// The ASCII ACK control byte, which old-type terminals send to answer a wake frame in these tests.
inline const Bytes kAckByte{0x06};
inline const Bytes kNewTypeAnswer{0x24};

}  // namespace velsim::testing
