// Commands that call, find and identify clocks, and change how they are reached.
#include <array>
#include <cstdio>
#include <string>

#include "sim/clock/addressing.h"
#include "sim/clock/commands.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

constexpr unsigned kTestModeBaud = 38400;
constexpr unsigned kBaudStep = 19200;
constexpr unsigned kLowestBaud = 9600;

// The ID a reply names: the clock's own, unless the fault says otherwise.
unsigned named_id(CommandCall& call) {
  const auto id = call.state.id;
  if (!call.clock.faults().wrong_addresses.take()) return id;
  return id == wire::kMaxClockId ? 1 : id + 1;
}

void call_clock(CommandCall& call) { call.reply.text(wire::kOk); }

void end_call(CommandCall& call) {
  call.reply.text(wire::kOk);
  call.ends_call = true;
}

void answer_search(CommandCall& call) { call.reply.search_answer(id_text(named_id(call))); }

void enter_test_mode(CommandCall& call) {
  char id[8];
  std::snprintf(id, sizeof id, "%04x", named_id(call));
  call.state.test_mode = true;
  call.state.baud = kTestModeBaud;
  call.reply.text(id);
}

void set_clock_id(CommandCall& call) {
  const auto id = called_id(call.args);
  if (!id) return call.reply.text(wire::kError);
  call.state.id = *id;
  // Clocks of the first generation take a new ID without a word.
  if (version_order(call.state.model.number) > 1) call.reply.text(wire::kOk);
}

void set_baud_rate(CommandCall& call) {
  unsigned steps = 0;
  if (call.args.size() != 2 || std::sscanf(std::string(call.args).c_str(), "%2u", &steps) != 1) {
    return call.reply.text(wire::kError);
  }
  call.state.baud = steps == 0 ? kLowestBaud : steps * kBaudStep;
  call.reply.text(wire::kOk);
}

// The bare "CK" answers who the clock is; clocks of order 3 also take a
// version text after it.
void identify(CommandCall& call) {
  if (!call.args.empty()) {
    if (version_order(call.state.model.number) != 3) return call.reply.text(wire::kNotSupported);
    call.state.settings.values["version_text"] = std::string(call.args);
    return call.reply.text(wire::kOk);
  }
  call.reply.text(identification(call.state.model));
}

constexpr std::array kCommands{
    Command{"CALL", Route::Calling, call_clock},
    Command{"CALW", Route::Everyone, answer_search},
    Command{"END", Route::Called, end_call},
    Command{"ENTER", Route::CalledOrFirst, enter_test_mode},
    Command{"CX", Route::Called, set_clock_id},
    Command{"CIC", Route::Called, set_baud_rate},
    Command{"CK", Route::Called, identify},
};

}  // namespace

std::span<const Command> link_commands() { return kCommands; }

}  // namespace velsim::clocks
