// The simulator's reading of what a host sends: the frame scanner and the
// command handlers behind it, on a serial line with a terminal of each
// generation and on a LAN link. Input: one options byte (bit 0: LAN link;
// bits 1-3: chunk size), then the host's bytes, fed in chunks of that size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/card/card_terminal.h"
#include "sim/card/line_session.h"
#include "sim/card/punches.h"
#include "sim/card/traffic_scan.h"

namespace {

using velsim::CardTerminal;
using velsim::Generation;

std::shared_ptr<CardTerminal> terminalWithPunches(Generation generation, std::uint8_t machine) {
  auto terminal = std::make_shared<CardTerminal>(generation, machine);
  velsim::store_punches(*terminal, velsim::generate_punches(45, machine));
  return terminal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool lan = data[0] & 1;
  const std::size_t chunk = 1u << ((data[0] >> 1) & 7);
  const std::span host(data + 1, size - 1);

  std::vector<std::shared_ptr<CardTerminal>> terminals;
  if (lan) {
    terminals.push_back(terminalWithPunches(Generation::NewType, 1));
  } else {
    terminals.push_back(terminalWithPunches(Generation::NewType, 1));
    terminals.push_back(terminalWithPunches(Generation::OldType, 2));
  }
  velsim::LineSession session(terminals, lan ? velsim::Addressing::Lan : velsim::Addressing::MachineNumber, "fuzz");
  for (std::size_t at = 0; at < host.size(); at += chunk) {
    const auto piece = host.subspan(at, std::min(chunk, host.size() - at));
    session.answer(piece);
    if (session.expects_unprompted()) session.unprompted();
  }
  velsim::scan_traffic(host);
  return 0;
}
