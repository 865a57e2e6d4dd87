// Commands that read and write the clock's memories, restart it and clear
// its records. Memory replies are 16 bytes as hex pairs with a blank
// between them.
#include <array>
#include <string>

#include "sim/clock/addressing.h"
#include "sim/clock/clock_memory.h"
#include "sim/clock/commands.h"
#include "sim/clock/record_texts.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

constexpr std::size_t kReadBytes = 16;
// Digits of a flash page number, and of the EEPROM page buffer's high byte
// that follows it in a commit.
constexpr std::size_t kPageDigits = 4;
constexpr std::string_view kBufferHighByte = "0F";

// `args` cut into hex fields of the given widths; nothing unless they fill it exactly.
template <std::size_t N>
std::optional<std::array<unsigned, N>> fields(std::string_view args, const std::array<std::size_t, N>& widths) {
  std::array<unsigned, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = args.size() >= widths[i] ? hex_value(args.substr(0, widths[i])) : std::nullopt;
    if (!value) return std::nullopt;
    values[i] = *value;
    args.remove_prefix(widths[i]);
  }
  if (!args.empty()) return std::nullopt;
  return values;
}

void answer_bytes(CommandCall& call, MemoryKind kind, std::uint32_t address) {
  std::string text;
  for (std::uint32_t i = 0; i < kReadBytes; ++i) {
    if (i > 0) text += ' ';
    const std::uint8_t b = memory::byte_at(call.state.memory, call.state.records, kind, address + i);
    text += hex_text(ByteView(&b, 1));
  }
  call.reply.text(text);
}

template <MemoryKind Kind, std::size_t Digits>
void read_memory(CommandCall& call) {
  const auto address = fields<1>(call.args, {Digits});
  if (!address) return call.reply.text(wire::kError);
  answer_bytes(call, Kind, (*address)[0]);
}

void write_ram_byte(CommandCall& call) {
  const auto values = fields<2>(call.args, {2, 2});
  if (!values) return call.reply.text(wire::kError);
  memory::write_byte(call.state.memory, MemoryKind::Ram, (*values)[0], static_cast<std::uint8_t>((*values)[1]));
  call.reply.text(wire::kOk);
}

void write_eeprom_byte(CommandCall& call) {
  const auto values = fields<2>(call.args, {4, 2});
  if (!values) return call.reply.text(wire::kError);
  memory::write_byte(call.state.memory, MemoryKind::Eeprom, (*values)[0], static_cast<std::uint8_t>((*values)[1]));
  call.reply.text(wire::kOk);
}

// "C05" + address + 16 bytes; addresses 0F00..0FFF fill the page buffer.
void write_eeprom(CommandCall& call) {
  if (call.args.size() != 4 + 2 * kReadBytes) return call.reply.text(wire::kError);
  const auto address = hex_value(call.args.substr(0, 4));
  std::array<std::uint8_t, kReadBytes> bytes{};
  for (std::size_t i = 0; i < kReadBytes; ++i) {
    const auto b = hex_value(call.args.substr(4 + 2 * i, 2));
    if (!address || !b) return call.reply.text(wire::kError);
    bytes[i] = static_cast<std::uint8_t>(*b);
  }
  for (std::size_t i = 0; i < kReadBytes; ++i) {
    memory::write_byte(call.state.memory, MemoryKind::Eeprom, *address + static_cast<std::uint32_t>(i), bytes[i]);
  }
  call.reply.text(wire::kOk);
}

// The page a reset commit names: 0000 on model 563, 0FFF on the others.
unsigned reset_page(const ClockModel& model) { return model.number == 563 ? 0x0000 : 0x0FFF; }

// "C06" in its three forms: page + "0F" commits the page buffer; page +
// the reset guard erases the reset page and resets the clock at its next
// restart; a flash address + a word (p0, p1) writes the word.
void commit_flash(CommandCall& call) {
  auto& memory = call.state.memory;
  const auto args = call.args;
  if (args.size() == kPageDigits + kBufferHighByte.size() && args.ends_with(kBufferHighByte)) {
    const auto page = hex_value(args.substr(0, kPageDigits));
    if (!page) return call.reply.text(wire::kError);
    memory::commit_page(memory, *page);
    return call.reply.text(wire::kOk);
  }
  if (args.size() == kPageDigits + wire::kResetGuard.size()) {
    const auto page = hex_value(args.substr(0, kPageDigits));
    if (!page || *page != reset_page(call.state.model) || args.substr(kPageDigits) != wire::kResetGuard) {
      return call.reply.text(wire::kError);
    }
    memory::erase_page(memory, *page);
    memory.reset_pending = true;
    return call.reply.text(wire::kOk);
  }
  const auto word = fields<3>(args, {6, 2, 2});
  if (!word || !memory::write_word(memory, call.state.records, (*word)[0], static_cast<std::uint8_t>((*word)[1]),
                                   static_cast<std::uint8_t>((*word)[2]))) {
    return call.reply.text(wire::kError);
  }
  call.reply.text(wire::kOk);
}

void clear_records(ClockRecords& records) { records = ClockRecords{}; }

// "C00": the watchdog restarts the clock, unanswered. It comes back out of
// test mode and uncalled, without its records when a reset asked for it.
void restart(CommandCall& call) {
  if (!call.args.empty()) return;
  if (memory::restart_clears_records(call.state.memory)) clear_records(call.state.records);
  memory::mark_records_kept(call.state.memory);
  call.state.test_mode = false;
  call.ends_call = true;
}

// "CJW": the clock clears its records at once, unanswered.
void wipe_records(CommandCall& call) {
  if (!call.args.empty()) return call.reply.text(wire::kNotSupported);
  clear_records(call.state.records);
}

constexpr std::array kCommands{
    Command{"C00", Route::Called, restart},
    Command{"C01", Route::Called, read_memory<MemoryKind::Ram, 2>},
    Command{"C02", Route::Called, read_memory<MemoryKind::Eeprom, 4>},
    Command{"C03", Route::Called, read_memory<MemoryKind::Flash, 6>},
    Command{"C04", Route::Called, write_ram_byte},
    Command{"C05", Route::Called, write_eeprom},
    Command{"C06", Route::Called, commit_flash},
    Command{"C07", Route::Called, write_eeprom_byte},
    Command{"CJW", Route::Called, wipe_records},
};

}  // namespace

std::span<const Command> maintenance_commands() { return kCommands; }

}  // namespace velsim::clocks
