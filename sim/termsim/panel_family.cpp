/*
 * Registers the "panel" family. It parses [old:|new:]ADDRESS terminal texts and builds one
 * PanelDevice per device of a serial line. Each panel is filled from --records and then from
 * --record-file. The panels are wrapped in a Panels group through which the line's sessions,
 * description, JSON state and live punches pass. The record file is read again for each line, and
 * a filed entry naming a machine is stored only in the panel with that address. Every LAN use is
 * refused.
 */
#include "sim/termsim/panel_family.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "sim/card/punches.h"
#include "sim/termsim/record_file.h"
#include "sim/panel/panel_device.h"
#include "sim/panel/panel_line.h"
#include "sim/panel/state_json.h"
#include "sim/panel/wire.h"
#include "sim/core/modem.h"

namespace velsim::termsim {

namespace {

using panels::Generation;
using panels::PanelDevice;

struct PanelChoice {
  // Without an "old:" or "new:" prefix, a panel is of the newer generation.
  Generation generation = Generation::Newer;
  unsigned address = 0;
};

// [old:|new:]ADDRESS
PanelChoice panel_choice(std::string_view text) {
  PanelChoice choice;
  auto rest = text;
  // Only one prefix is stripped, so "old:new:1" leaves "new:1" and fails the number parse.
  if (rest.starts_with("old:")) {
    choice.generation = Generation::Older;
    rest.remove_prefix(4);
  } else if (rest.starts_with("new:")) {
    rest.remove_prefix(4);
  }
  const auto end = rest.data() + rest.size();
  const auto [stop, error] = std::from_chars(rest.data(), end, choice.address);
  // This rejects an empty or non-numeric address, trailing text, and an address above
  // panels::wire::kMaxAddress.
  if (rest.empty() || error != std::errc{} || stop != end || choice.address > panels::wire::kMaxAddress) {
    throw UsageError("panel '" + std::string(text) + "' must be [old:|new:]ADDRESS with ADDRESS 0..128");
  }
  return choice;
}

// A record file's punches as panel transactions. CARD is the card text of
// 8 digits read as a number: site x 100000 + card number (site 0..255, card
// 0..65535); FLAG is the code byte; MACHINE, when given, names the one panel
// that keeps the punch.
struct FiledTransaction {
  std::optional<unsigned> address;
  panels::Record record;
};

std::vector<FiledTransaction> filed_transactions(const std::optional<std::string>& file) {
  std::vector<FiledTransaction> filed;
  for (const auto& entry : record_file_entries(file)) {
    // The card number is split by decimal position: 1200345 gives site 12 and card 345.
    const auto site = entry.punch.card / 100000;
    const auto card = entry.punch.card % 100000;
    // A site above 255 or a card part of 65536..99999 is refused; for example, 1265536 gives card
    // 65536 and fails.
    if (site > 255 || card > 0xFFFF) {
      throw std::runtime_error("record file " + *file + ": card " + std::to_string(entry.punch.card) +
                               " is no panel card (site 0-255 x 100000 + card 0-65535)");
    }
    // When own_machine is set, the transaction has no address and goes to every panel; otherwise
    // its machine number chooses the one panel.
    filed.push_back({entry.own_machine ? std::nullopt : std::optional<unsigned>(entry.punch.machine),
                     panels::transaction(static_cast<std::uint8_t>(site), static_cast<std::uint16_t>(card),
                                         entry.punch.time, entry.punch.flag)});
  }
  return filed;
}

void store_filed(PanelDevice& panel, const std::vector<FiledTransaction>& filed) {
  std::vector<panels::Record> mine;
  for (const auto& f : filed) {
    // An entry without an address matches every panel.
    if (!f.address || *f.address == panel.address()) mine.push_back(f.record);
  }
  panel.store(mine);
}

std::string describe(const PanelDevice& p) {
  return std::string(p.generation() == Generation::Older ? "old panel " : "panel ") + std::to_string(p.address());
}

class Panels : public DeviceGroup {
 public:
  Panels(std::vector<std::shared_ptr<PanelDevice>> panels, bool modem)
      : panels_(std::move(panels)), modem_(modem ? std::make_shared<Modem>() : nullptr) {}

  std::unique_ptr<LineProtocol> open_session(const LineContext& context) override {
    // The panels and modem are the same on every call, so panel state lasts across sessions of the
    // line.
    return panels::panel_line_sessions(panels_, modem_)(context);
  }

  std::string description() const override {
    std::string text = modem_ ? "modem: " : "";
    // This gives, for example, "modem: panel 1, old panel 2".
    for (std::size_t i = 0; i < panels_.size(); ++i) text += (i ? ", " : "") + describe(*panels_[i]);
    return text;
  }

  std::vector<std::string> state_json(std::string_view where) const override {
    std::vector<std::string> entries;
    for (const auto& p : panels_) entries.push_back(panels::panel_state_json(*p, where));
    if (modem_) entries.push_back(modem_state_json(*modem_, where));
    return entries;
  }

  // A live transaction of `card` (site 1) in every panel.
  void punch(std::uint32_t card) override {
    for (const auto& p : panels_) {
      // Only the low 16 bits of the card are kept: live card 70000 becomes 4464. The punch uses
      // site 1, the panel's own clock and code 0.
      p->add_transaction(1, static_cast<std::uint16_t>(card & 0xFFFF), p->snapshot().clock.now(), 0);
    }
  }

 private:
  std::vector<std::shared_ptr<PanelDevice>> panels_;
  std::shared_ptr<Modem> modem_;
};

class PanelFamily : public Family {
 public:
  std::string_view name() const override { return "panel"; }
  std::uint16_t tcp_port() const override { return 0; }

  unsigned serial_device_address(std::string_view device_text) const override {
    return panel_choice(device_text).address;
  }

  void check_lan_device(std::string_view device_text) const override {
    // This throws for any text, so the family accepts no LAN device.
    throw UsageError("panels hang on serial lines only, not on --lan ('" + std::string(device_text) + "')");
  }

  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string>& device_texts,
                                              const Options& options) const override {
    // The file is read before any panel is built, so a bad file fails the line before any device
    // exists.
    const auto filed = filed_transactions(options.record_file);
    std::vector<std::shared_ptr<PanelDevice>> made;
    for (const auto& text : device_texts) {
      const auto choice = panel_choice(text);
      made.push_back(std::make_shared<PanelDevice>(choice.generation, choice.address));
      // Generated records are stored before the filed ones.
      made.back()->fill(options.records);
      store_filed(*made.back(), filed);
    }
    return std::make_unique<Panels>(std::move(made), options.modem);
  }

  std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options&) const override {
    // check_lan_device always throws, so this never yields a group.
    check_lan_device(device_text);
    return nullptr;
  }
};

}  // namespace

void register_panel_family(FamilyRegistry& registry) { registry.add(std::make_unique<PanelFamily>()); }

}  // namespace velsim::termsim
