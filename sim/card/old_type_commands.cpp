#include "sim/card/old_type_commands.h"

#include <array>

#include "sim/card/old_type_records.h"

namespace velsim {

namespace {

bool record_run(CardTerminal& terminal, std::uint8_t code, ByteView) {
  terminal.update([&](TerminalState& s) { s.old_commands_run.push_back(code); });
  return true;
}

bool store_data(CardTerminal& terminal, std::uint8_t code, ByteView data) {
  terminal.update([&](TerminalState& s) {
    s.old_command_data[code] = Bytes(data.begin(), data.end());
    s.rosters.old_data.emplace_back(code, Bytes(data.begin(), data.end()));
  });
  return true;
}

// The year travels as its low byte only; read it within 2000..2255.
int year_from_low_byte(std::uint8_t low) {
  constexpr int kFirstYear = 2000;
  return kFirstYear + ((low - (kFirstYear & 0xFF)) & 0xFF);
}

// [year low byte, month, day, hour, minute, second, weekday 1..7]; the
// clock keeps Sunday as 0.
bool set_clock(CardTerminal& terminal, std::uint8_t code, ByteView d) {
  constexpr int kSunday = 7;
  const int weekday = d[6] == kSunday ? 0 : d[6];
  const DateTime t{year_from_low_byte(d[0]), d[1], d[2], d[3], d[4], d[5], weekday};
  if (!is_valid(t)) return false;
  terminal.update([&](TerminalState& s) {
    s.clock.set(t);
    s.old_command_data[code] = Bytes(d.begin(), d.end());
  });
  return true;
}

constexpr auto kAny = OldCommand::kAnyLength;

constexpr std::array kCommands{
    OldCommand{kOldSetClockCommand, 7, &set_clock},
    OldCommand{4, 1, &store_data},      // machine number
    OldCommand{5, 2, &store_data},      // delete names
    OldCommand{6, kAny, &store_data},   // change a card number
    OldCommand{7, 2, &store_data},      // password
    OldCommand{10, kAny, &store_data},  // enable person
    OldCommand{11, kAny, &store_data},  // disable person
    OldCommand{kOldClearRecordsCommand, OldCommand::kNoData, &clear_old_records},
    OldCommand{14, kAny, &store_data},  // send name
    OldCommand{16, kAny, &store_data},  // staff numbers
    OldCommand{17, kAny, &store_data},  // staff numbers
    OldCommand{20, kAny, &store_data},  // message
    OldCommand{21, kAny, &store_data},  // message
    OldCommand{24, 3, &store_data},     // bell
};

}  // namespace

bool OldCommand::accepts(std::size_t payload_size) const {
  if (data_size == kAnyLength) return payload_size > 0;
  return payload_size == data_size;
}

const OldCommand& find_old_command(std::uint8_t code) {
  for (const auto& command : kCommands) {
    if (command.code == code) return command;
  }
  // One shared entry per code keeps the reference stable for the caller.
  static const auto kWithoutData = [] {
    std::array<OldCommand, 256> table{};
    for (unsigned c = 0; c < table.size(); ++c) {
      table[c] = OldCommand{static_cast<std::uint8_t>(c), OldCommand::kNoData, &record_run};
    }
    return table;
  }();
  return kWithoutData[code];
}

}  // namespace velsim
