/*
 * Turns card terminal texts into device groups for termsim. Serial texts are KIND:NUMBER and LAN
 * texts are KIND alone. Each parsed text becomes a CardTerminal loaded with the old-card length,
 * generated punches and the record file's punches. The terminals are then wrapped in a
 * CardTerminals group that builds line or connection sessions and reports descriptions, JSON state
 * and live punches. CardFamily is the entry point the registry looks up under "card".
 */
#include "sim/termsim/card_family.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/punches.h"
#include "sim/termsim/record_file.h"
#include "sim/card/state_json.h"
#include "sim/card/tcp_endpoint.h"
#include "sim/card/wire.h"

namespace velsim::termsim {

namespace {

// Only the exact lower-case words match. `context` is the whole device text, used only in the
// error message.
Generation generation(std::string_view text, std::string_view context) {
  if (text == "new") return Generation::NewType;
  if (text == "old") return Generation::OldType;
  throw UsageError("terminal kind must be 'new' or 'old', not '" + std::string(text) + "' in '" +
                   std::string(context) + "'");
}

struct SerialTerminal {
  Generation generation;
  std::uint8_t machine_number;
};

// "new:1"
SerialTerminal serial_terminal(std::string_view device_text) {
  // Worked example: "new:12" gives colon 3, number "12" and machine 12. "new:0", "new:256",
  // "new:1x", "new:" and "new:1:2" all fail the range or full-parse test. Only the first colon
  // splits the text.
  const auto colon = device_text.find(':');
  if (colon == std::string_view::npos) {
    throw UsageError("serial terminal must be KIND:NUMBER, not '" + std::string(device_text) + "'");
  }
  const auto number = device_text.substr(colon + 1);
  unsigned machine = 0;
  const auto end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, machine);
  if (number.empty() || error != std::errc{} || stop != end || machine < 1 || machine > 255) {
    throw UsageError("machine number must be 1..255 in '" + std::string(device_text) + "'");
  }
  return {generation(device_text.substr(0, colon), device_text), static_cast<std::uint8_t>(machine)};
}

// The steps run in this order: card length, then generated punches, then file punches. Every
// terminal is handed the same file entry list.
std::shared_ptr<CardTerminal> terminal(const Options& options, Generation generation, std::uint8_t machine,
                                       const std::vector<RecordFileEntry>& from_file) {
  auto made = std::make_shared<CardTerminal>(generation, machine);
  made->update([&](TerminalState& s) { s.records.old_card_length = options.card_length; });
  store_punches(*made, generate_punches(options.records, machine));
  store_punches(*made, from_file);
  return made;
}

// The terminals of a serial line (listed with their machine numbers) or the
// one terminal of a LAN endpoint.
class CardTerminals : public DeviceGroup {
 public:
  // The session factory is built from terminals_ after it is moved in, which relies on terminals_
  // being declared before sessions_.
  explicit CardTerminals(std::vector<std::shared_ptr<CardTerminal>> terminals)
      : terminals_(std::move(terminals)), sessions_(serial_line_sessions(terminals_)), on_serial_line_(true) {}
  explicit CardTerminals(std::shared_ptr<CardTerminal> terminal)
      : terminals_{terminal}, sessions_(lan_connection_sessions(terminal)), on_serial_line_(false) {}

  std::unique_ptr<LineProtocol> open_session(const LineContext& context) override { return sessions_(context); }

  std::string description() const override {
    std::string text;
    for (const auto& t : terminals_) {
      if (!text.empty()) text += ", ";
      text += to_string(t->generation());
      // Machine numbers are shown only on a serial line. A LAN terminal is always built with
      // number 1, so its description is the generation alone.
      if (on_serial_line_) text += " " + std::to_string(t->machine_number());
    }
    return text;
  }

  std::vector<std::string> state_json(std::string_view where) const override {
    std::vector<std::string> entries;
    for (const auto& t : terminals_) entries.push_back(terminal_state_json(*t, where));
    return entries;
  }

  void punch(std::uint32_t card) override {
    // A live punch reaches every terminal of the group, not one chosen by machine number.
    for (const auto& t : terminals_) punch_now(*t, card);
  }

 private:
  std::vector<std::shared_ptr<CardTerminal>> terminals_;
  LineProtocolFactory sessions_;
  bool on_serial_line_;
};

class CardFamily : public Family {
 public:
  std::string_view name() const override { return "card"; }
  std::uint16_t tcp_port() const override { return card::wire::kLanPort; }

  unsigned serial_device_address(std::string_view device_text) const override {
    // The whole text is parsed, so this both checks the text and returns the line address; any bad
    // part throws UsageError.
    return serial_terminal(device_text).machine_number;
  }

  void check_lan_device(std::string_view device_text) const override { generation(device_text, device_text); }

  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string>& device_texts,
                                              const Options& options) const override {
    // The record file is read once per group, not once per terminal.
    const auto from_file = record_file_entries(options.record_file);
    std::vector<std::shared_ptr<CardTerminal>> terminals;
    for (const auto& device_text : device_texts) {
      const auto choice = serial_terminal(device_text);
      terminals.push_back(terminal(options, choice.generation, choice.machine_number, from_file));
    }
    return std::make_unique<CardTerminals>(std::move(terminals));
  }

  std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options& options) const override {
    const auto from_file = record_file_entries(options.record_file);
    // A LAN terminal always gets machine number 1.
    return std::make_unique<CardTerminals>(terminal(options, generation(device_text, device_text), 1, from_file));
  }
};

}  // namespace

void register_card_family(FamilyRegistry& registry) { registry.add(std::make_unique<CardFamily>()); }

}  // namespace velsim::termsim
