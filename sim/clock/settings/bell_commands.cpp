// Bells and timed periods. The clock keeps them in its memories, where the
// host reads them back: bells in EEPROM from 384, 32 entries of four bytes
// (the third value, the second and the first as BCD, then the fourth as a
// byte); timed periods in flash at 001300, four entries of start hour and
// minute and end hour and minute as BCD. A blank entry ends the bells, a
// period whose first byte is 0x25 or more is unused.
#include <array>

#include "sim/clock/clock_memory.h"
#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

constexpr std::uint32_t kBellsAddress = 384;
constexpr std::uint32_t kBells = 32;
constexpr std::uint32_t kPeriodsAddress = 0x001300;
constexpr std::uint32_t kPeriods = 4;
constexpr std::uint8_t kBlank = 0xFF;
constexpr std::uint8_t kPeriodUnused = 0x25;

std::uint8_t bcd(unsigned value) { return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10)); }

std::uint8_t at(const CommandCall& call, MemoryKind kind, std::uint32_t address) {
  return memory::byte_at(call.state.memory, call.state.records, kind, address);
}

void fill(CommandCall& call, MemoryKind kind, std::uint32_t address, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) memory::write_byte(call.state.memory, kind, address + i, kBlank);
}

// Writes four bytes into the first entry `is_free` finds; false when full.
template <typename IsFree>
bool append(CommandCall& call, MemoryKind kind, std::uint32_t address, std::uint32_t entries,
            const std::array<std::uint8_t, 4>& entry, IsFree is_free) {
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint32_t where = address + 4 * i;
    if (!is_free(call, where)) continue;
    for (std::uint32_t b = 0; b < 4; ++b) memory::write_byte(call.state.memory, kind, where + b, entry[b]);
    return true;
  }
  return false;
}

void clear_bells(CommandCall& call) {
  if (!call.args.empty()) return error(call);
  fill(call, MemoryKind::Eeprom, kBellsAddress, 4 * kBells);
  ok(call);
}

// "CI2" + four values of 2 decimal digits.
void add_bell(CommandCall& call) {
  const auto a = two_digits(call.args, 0), b = two_digits(call.args, 2);
  const auto c = two_digits(call.args, 4), d = two_digits(call.args, 6);
  if (call.args.size() != 8 || !a || !b || !c || !d || *a > 24 || *b > 60 || *d == 0) return error(call);
  const bool added = append(call, MemoryKind::Eeprom, kBellsAddress, kBells, {bcd(*c), bcd(*b), bcd(*a), static_cast<std::uint8_t>(*d)},
                            [](const CommandCall& c2, std::uint32_t where) {
                              const auto fourth = at(c2, MemoryKind::Eeprom, where + 3);
                              return fourth == 0 || fourth >= 100;
                            });
  if (!added) return error(call);
  ok(call);
}

void clear_periods(CommandCall& call) {
  if (!call.args.empty()) return error(call);
  fill(call, MemoryKind::Flash, kPeriodsAddress, 4 * kPeriods);
  ok(call);
}

// "CI4" + "hhmm" start + "hhmm" end.
void add_period(CommandCall& call) {
  std::array<std::uint8_t, 4> entry{};
  if (call.args.size() != 8) return error(call);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto v = two_digits(call.args, 2 * i);
    if (!v || *v > (i % 2 == 0 ? 24u : 59u)) return error(call);
    entry[i] = bcd(*v);
  }
  const bool added = append(call, MemoryKind::Flash, kPeriodsAddress, kPeriods, entry,
                            [](const CommandCall& c2, std::uint32_t where) {
                              return at(c2, MemoryKind::Flash, where) >= kPeriodUnused;
                            });
  if (!added) return error(call);
  ok(call);
}

constexpr std::array kCommands{
    Command{"CI1", Route::Called, clear_bells},
    Command{"CI2", Route::Called, add_bell},
    Command{"CI3", Route::Called, clear_periods},
    Command{"CI4", Route::Called, add_period},
};

}  // namespace

std::span<const Command> bell_commands() { return kCommands; }

}  // namespace velsim::clocks::settings
