// Reads of the panel's 256-byte memory (0xB3) and its RAM (0xC2).
#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

namespace {

constexpr unsigned kMostMemoryBytes = 30;
constexpr unsigned kMostRamBytes = 9;

}  // namespace

// Address, count (at most 30); the address wraps at 256.
HandlerResult read_memory(PanelState& s, ByteView d) {
  if (d[1] > kMostMemoryBytes) return rejected();
  Bytes data;
  for (unsigned i = 0; i < d[1]; ++i) data.push_back(s.memory[(d[0] + i) & 0xFF]);
  return reply(wire::kReadMemory, data);
}

// Address high, low, count; the count travels as a number 1..9 or as its digit character.
HandlerResult read_ram(PanelState& s, ByteView d) {
  const unsigned count = d[2] >= '1' && d[2] <= '9' ? d[2] - '0' : d[2];
  if (count < 1 || count > kMostRamBytes) return rejected();
  Bytes data;
  const unsigned start = static_cast<unsigned>(d[0] << 8 | d[1]);
  for (unsigned i = 0; i < count; ++i) {
    const auto found = s.ram.find(static_cast<std::uint16_t>(start + i));
    data.push_back(found == s.ram.end() ? 0 : found->second);
  }
  return reply(wire::kReadRam, data);
}

}  // namespace velsim::panels::handlers
