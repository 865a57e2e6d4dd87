// Real-time reads: a host polls one clock on the line for the records
// presented since, and tells it what became of them.
#include <array>
#include <string>

#include "sim/clock/addressing.h"
#include "sim/clock/commands.h"
#include "sim/clock/record_texts.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool feedback_fits(std::string_view rest) {
  if (rest.starts_with("err")) return all_digits(rest.substr(3));
  return rest.size() == 4 && hex_value(rest).has_value();
}

bool flag_fits(std::string_view rest) { return rest.size() == 2 && hex_value(rest).has_value(); }

bool door_fits(std::string_view rest) { return rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9'; }

// "EO": the oldest record not yet taken, until "EW" takes it; "OVER" when none waits.
void poll_record(CommandCall& call) {
  const auto& live = call.state.records.live;
  if (live.empty()) return call.reply.text(wire::kOver);
  call.reply.text(realtime_record_text(live.front(), call.state.model));
}

void take_polled_record(CommandCall& call) {
  auto& live = call.state.records.live;
  if (!live.empty()) live.pop_front();
  call.reply.text(wire::kOk);
}

// Written without waiting for an answer.
void note_feedback(CommandCall& call) { call.state.feedback.push_back("EM" + std::string(call.args)); }

void note_loss_answer(CommandCall& call) {
  call.state.feedback.push_back("EU" + std::string(call.args));
  call.reply.text(wire::kOk);
}

// "CNGA" + door + ID: the oldest waiting record as the 32 hex digits of its
// stored form, taken at once; "OVER" when none waits.
void poll_stored_form(CommandCall& call) {
  auto& live = call.state.records.live;
  if (live.empty()) return call.reply.text(wire::kOver);
  const auto bytes = stored_record_bytes(live.front());
  live.pop_front();
  call.reply.text(hex_text(bytes));
}

constexpr std::array kCommands{
    Command{"EO", Route::Polled, poll_record, nothing_follows},
    Command{"EW", Route::IdTwice, take_polled_record, nothing_follows},
    Command{"EM", Route::IdTwice, note_feedback, feedback_fits},
    Command{"EU", Route::IdTwice, note_loss_answer, flag_fits},
    Command{"CNGA", Route::DoorThenFourByte, poll_stored_form, door_fits},
};

}  // namespace

std::span<const Command> realtime_commands() { return kCommands; }

}  // namespace velsim::clocks
