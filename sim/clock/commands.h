// The clock's commands as a table: each names the text it starts with, how
// the line finds the clock it is meant for, and its handler. The session
// looks a host's text frame up here (longest name first), finds the clock
// and runs the handler under the clock's lock.
#pragma once

#include <span>
#include <string_view>

#include "sim/clock/clock_device.h"
#include "sim/clock/line_dialogue.h"
#include "sim/clock/reply_framing.h"

namespace velsim::clocks {

struct CommandCall {
  ClockDevice& clock;
  ClockState& state;
  std::string_view args;  // what follows the command's name (and its ID)
  ReplyFraming& reply;
  LineDialogue& dialogue;
  bool ends_call = false;  // the clock is no longer the called one
};

using CommandHandler = void (*)(CommandCall&);

enum class Route {
  Called,            // the clock that "CALL" addressed
  Calling,           // "CALL": the clock whose ID follows
  Everyone,          // every clock on the line, one after another
  CalledOrFirst,     // the called clock, else the first one on the line
  IdTwice,           // the clock whose ID follows, written twice
  Polled,            // a one-byte ID twice or the four-byte form
  DoorThenFourByte,  // one door digit, then the four-byte form
  FourByte,          // the four-byte form, then the command's arguments
  DigitThenFourByte, // one digit, the four-byte form, then arguments (handler: digit + arguments)
  IdTwiceOrCalled,   // the clock whose ID follows twice (when the rest fits), else the called clock
  Broadcast,         // every clock carries it out; the called one (else the first) answers
};

struct Command {
  std::string_view name;
  Route route;
  CommandHandler handler;
  // Addressed routes: whether what follows the ID fits the command (decides
  // between the readings of an ID written twice); for DigitThenFourByte and
  // DoorThenFourByte, whether the digit does. Needed by IdTwice, Polled and
  // DoorThenFourByte; the newer routes take anything when it is left out.
  bool (*fits)(std::string_view rest) = nullptr;
};

// Calling, search, identification, IDs, baud rate and test mode.
std::span<const Command> link_commands();
// Record counts, single records, block frames and the record stream.
std::span<const Command> record_commands();
// Real-time polls and their acknowledgements.
std::span<const Command> realtime_commands();
// Memory reads and writes, the watchdog restart and the record wipe.
std::span<const Command> maintenance_commands();
// Identity, time, modes, messages, codes, bells, periods, doors, right tables and state.
std::span<const Command> settings_commands();
// IC card blocks and records, group lists, sector parameters, consumption values.
std::span<const Command> ic_card_commands();
// Card lists, their counts and versions, registered lists and the broadcast.
std::span<const Command> card_list_commands();

// The command whose name starts `text` (the longest such name); nullptr for none.
const Command* find_command(std::string_view text);

// Rules for what follows an ID.
bool nothing_follows(std::string_view rest);
bool anything_follows(std::string_view rest);

}  // namespace velsim::clocks
