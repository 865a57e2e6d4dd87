// Simulated clocks with a card reader for the IC-card exports: the line of
// the clock library's e2e fixture, and the card on a clock's reader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "clock_sim_fixture.h"
#include "sim/clock/ic_cards/ic_card_state.h"

namespace pellowif_e2e {

using Block = std::array<std::uint8_t, 16>;

inline Block ascending(std::uint8_t first = 0) {
  Block b{};
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(first + i);
  return b;
}

class IcCardFixture : public ClockSimFixture {
 protected:
  // One clock of `model` on COM1, called: the handle.
  int startCalled(unsigned model, unsigned id = 1) {
    start({clock(model, id)});
    const int h = connect(static_cast<int>(id));
    EXPECT_GT(h, 0);
    return h;
  }

  velsim::clocks::ClockState state(unsigned id = 1) { return clockOnLine(id).snapshot(); }

  void onCard(unsigned id, const std::function<void(velsim::clocks::IcCard&)>& change) {
    clockOnLine(id).update([&](velsim::clocks::ClockState& s) {
      if (!s.ic_cards.on_reader) s.ic_cards.on_reader = velsim::clocks::IcCard::blank();
      change(*s.ic_cards.on_reader);
    });
  }

  Block blockOnCard(unsigned id, std::size_t block) { return state(id).ic_cards.on_reader->blocks.at(block); }
};

}  // namespace pellowif_e2e
