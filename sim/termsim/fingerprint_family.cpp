/*
 * Provides two families, "zx47v" and "zx30p", that share one device-group template. zx47v texts
 * choose a machine number and a Profile, given either as a decimal kind or as a 0x product code,
 * and build FingerprintDevice objects. zx30p texts choose a machine number and a kind from 1 to 4
 * and build Zx30pDevice objects. Terminals<Device> wraps either device type with a session
 * factory, picks describe and punch_on overloads by type at compile time, and puts an optional
 * modem on serial lines. Both families report the same default TCP port.
 */
#include "sim/termsim/fingerprint_family.h"

#include <charconv>
#include <optional>
#include <string>
#include <cstdio>

#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/fingerprint_line.h"
#include "sim/fingerprint/records.h"
#include "sim/fingerprint/state_json.h"
#include "sim/fingerprint/zx30p_device.h"
#include "sim/core/modem.h"

namespace velsim::termsim {

namespace {

using fingerprint::FingerprintDevice;
using fingerprint::Profile;
using fingerprint::Zx30pDevice;

constexpr std::string_view kFamily = "zx47v";
// The kind used when a serial zx47v text gives no model.
constexpr int kDefaultKind = 202;

// The caller strips any "0x", since std::from_chars does not accept a prefix. The whole text must
// be consumed for a value to come back.
std::optional<unsigned> number_of(std::string_view text, int base) {
  unsigned value = 0;
  const auto end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// A kind (101, 102, 201, 202) or a product code 0xNNNN.
std::optional<Profile> model_of(std::string_view text) {
  // Any code up to 0xFFFF is accepted. For example, "0x00FF" gives 255, which becomes a known
  // profile if one matches and otherwise an unknown profile built for 255. "0x10000" is out of
  // range and gives nullopt.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    const auto code = number_of(text.substr(2), 16);
    if (!code || *code > 0xFFFF) return std::nullopt;
    const auto known = fingerprint::zx47v_by_product_code(static_cast<std::uint16_t>(*code));
    return known ? *known : fingerprint::unknown_profile(static_cast<std::uint16_t>(*code));
  }
  const auto kind = number_of(text, 10);
  // A decimal text yields whatever zx47v_by_kind returns for it; a non-number yields nullopt.
  return kind ? fingerprint::zx47v_by_kind(static_cast<int>(*kind)) : std::nullopt;
}

struct Choice {
  std::uint8_t machine = 1;
  Profile profile;
};

// MACHINE[:MODEL]
Choice serial_choice(std::string_view text) {
  // "7" gives machine 7 with the default kind. "7:0x00FF" gives machine 7 with the profile for
  // code 255. "7:" fails, because model_of("") finds no number. With no colon, substr keeps the
  // whole text as the machine number.
  const auto colon = text.find(':');
  const auto machine = number_of(text.substr(0, colon), 10);
  const auto profile =
      colon == std::string_view::npos ? fingerprint::zx47v_by_kind(kDefaultKind) : model_of(text.substr(colon + 1));
  if (!machine || *machine < 1 || *machine > 255 || !profile) {
    throw UsageError("fingerprint terminal '" + std::string(text) +
                     "' must be MACHINE[:MODEL], MACHINE 1..255, MODEL 101, "
                     "102, 201, 202 or 0xCODE");
  }
  return {static_cast<std::uint8_t>(*machine), *profile};
}

Profile lan_profile(std::string_view text) {
  // An empty LAN text falls back to kind 202 through a second call.
  if (text.empty()) return lan_profile("202");
  const auto profile = model_of(text);
  if (!profile) {
    throw UsageError("fingerprint terminal '" + std::string(text) +
                     "' on --lan must be MODEL: 101, 102, 201, 202 or 0xCODE");
  }
  return *profile;
}

std::string describe(const FingerprintDevice &d) {
  // snprintf truncates any text longer than 63 characters and always ends it with a terminator.
  char text[64];
  std::snprintf(text, sizeof text, "zx47v %u (0x%04X kind %d)", unsigned{d.machine()},
                unsigned{d.profile().product_code}, d.profile().kind);
  return text;
}

std::string describe(const Zx30pDevice &d) {
  return "zx30p " + std::to_string(d.machine()) + " (kind " + std::to_string(d.kind()) + ")";
}

// A general record of enrolment number `card` (low 16 bits) now.
void punch_on(FingerprintDevice &d, std::uint32_t card) {
  // Only the low 16 bits of the card are kept, so card 70000 is stored as enrolment number 4464.
  // Both the terminal and the enrolment machine are the device's own machine number.
  fingerprint::GeneralRecord r;
  r.terminal = d.machine();
  r.enrol_machine = d.machine();
  r.enrol_number = static_cast<std::uint16_t>(card);
  r.time = d.clock_now();
  d.add_general(r);
}

// A verification of enrolment number `card` now, pushed while on-line reporting is on.
void punch_on(Zx30pDevice &d, std::uint32_t card) { d.punch(card); }

// The describe and punch_on overloads above are chosen by Device at compile time, so each device
// type needs both.
template <typename Device>
class Terminals : public DeviceGroup {
 public:
  // A LAN endpoint's terminal.
  explicit Terminals(std::shared_ptr<Device> device)
      : devices_{device}, sessions_(fingerprint::endpoint_sessions(device, nullptr)) {}
  // A serial line's, behind `modem` when not null.
  Terminals(std::vector<std::shared_ptr<Device>> devices, std::shared_ptr<Modem> modem)
      : devices_(std::move(devices)), modem_(modem), sessions_(fingerprint::line_sessions(devices_, nullptr, modem)) {}

  std::unique_ptr<LineProtocol> open_session(const LineContext &context) override { return sessions_(context); }

  std::string description() const override {
    // A group behind a modem is marked in its description by this prefix.
    std::string text = modem_ ? "modem: " : "";
    for (std::size_t i = 0; i < devices_.size(); ++i) text += (i ? ", " : "") + describe(*devices_[i]);
    return text;
  }

  std::vector<std::string> state_json(std::string_view where) const override {
    std::vector<std::string> entries;
    for (const auto &d : devices_) entries.push_back(fingerprint::device_state_json(*d, where));
    // The modem's state follows the devices' entries as one more JSON object.
    if (modem_) entries.push_back(modem_state_json(*modem_, where));
    return entries;
  }

  void punch(std::uint32_t card) override {
    for (const auto &d : devices_) punch_on(*d, card);
  }

 private:
  std::vector<std::shared_ptr<Device>> devices_;
  std::shared_ptr<Modem> modem_;
  LineProtocolFactory sessions_;
};

class FingerprintFamily : public Family {
 public:
  std::string_view name() const override { return kFamily; }
  std::uint16_t tcp_port() const override { return fingerprint::kDefaultPort; }

  unsigned serial_device_address(std::string_view device_text) const override {
    return serial_choice(device_text).machine;
  }

  void check_lan_device(std::string_view device_text) const override { lan_profile(device_text); }

  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string> &device_texts,
                                              const Options &options) const override {
    std::vector<std::shared_ptr<FingerprintDevice>> made;
    for (const auto &text : device_texts) {
      const auto choice = serial_choice(text);
      made.push_back(std::make_shared<FingerprintDevice>(choice.machine, choice.profile));
      made.back()->fill(options.records, options.records);
    }
    // One Modem is shared by the whole line, and it is created only when the modem option is set.
    return std::make_unique<Terminals<FingerprintDevice>>(std::move(made),
                                                          options.modem ? std::make_shared<Modem>() : nullptr);
  }

  std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options &options) const override {
    // A LAN zx47v device always gets machine number 1.
    auto device = std::make_shared<FingerprintDevice>(1, lan_profile(device_text));
    device->fill(options.records, options.records);
    return std::make_unique<Terminals<FingerprintDevice>>(device);
  }
};

// ZX30P: "zx30p:MACHINE[:KIND]" on a serial line, "zx30p[:KIND]" on a LAN
// endpoint, KIND 1-4 (3 by default).
constexpr std::string_view kZx30pFamily = "zx30p";
constexpr int kZx30pDefaultKind = 3;

// An empty text means the default kind 3; anything outside 1 to 4 gives nullopt.
std::optional<int> zx30p_kind(std::string_view text) {
  if (text.empty()) return kZx30pDefaultKind;
  const auto kind = number_of(text, 10);
  if (!kind || *kind < 1 || *kind > 4) return std::nullopt;
  return static_cast<int>(*kind);
}

struct Zx30pChoice {
  std::uint8_t machine = 1;
  int kind = kZx30pDefaultKind;
};

// "5" gives machine 5 with kind 3, and "5:2" gives kind 2. For "5:", the empty kind would default
// to 3, so the explicit trailing-colon test is what rejects it. "5:9" is rejected by the kind
// range.
Zx30pChoice zx30p_serial_choice(std::string_view text) {
  const auto colon = text.find(':');
  const auto machine = number_of(text.substr(0, colon), 10);
  const auto kind = zx30p_kind(colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1));
  if (!machine || *machine < 1 || *machine > 255 || !kind ||
      (colon != std::string_view::npos && colon + 1 == text.size())) {
    throw UsageError("ZX30P terminal '" + std::string(text) + "' must be MACHINE[:KIND], MACHINE 1..255, KIND 1..4");
  }
  return {static_cast<std::uint8_t>(*machine), *kind};
}

int zx30p_lan_kind(std::string_view text) {
  // An empty text gives kind 3.
  const auto kind = zx30p_kind(text);
  if (!kind) throw UsageError("ZX30P terminal '" + std::string(text) + "' on --lan must be KIND 1..4");
  return *kind;
}

class Zx30pFamily : public Family {
 public:
  std::string_view name() const override { return kZx30pFamily; }
  // Reports the same port as the zx47v family.
  std::uint16_t tcp_port() const override { return fingerprint::kDefaultPort; }

  unsigned serial_device_address(std::string_view device_text) const override {
    return zx30p_serial_choice(device_text).machine;
  }

  void check_lan_device(std::string_view device_text) const override { zx30p_lan_kind(device_text); }

  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string> &device_texts,
                                              const Options &options) const override {
    std::vector<std::shared_ptr<Zx30pDevice>> made;
    for (const auto &text : device_texts) {
      const auto choice = zx30p_serial_choice(text);
      made.push_back(std::make_shared<Zx30pDevice>(choice.machine, choice.kind));
      made.back()->fill(options.records, options.records);
    }
    return std::make_unique<Terminals<Zx30pDevice>>(std::move(made),
                                                    options.modem ? std::make_shared<Modem>() : nullptr);
  }

  std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options &options) const override {
    // A LAN ZX30P device also always gets machine number 1.
    auto device = std::make_shared<Zx30pDevice>(1, zx30p_lan_kind(device_text));
    device->fill(options.records, options.records);
    return std::make_unique<Terminals<Zx30pDevice>>(device);
  }
};

}  // namespace

// zx47v is added before zx30p. A name clash with a family already in the registry makes add throw.
void register_fingerprint_family(FamilyRegistry &registry) {
  registry.add(std::make_unique<FingerprintFamily>());
  registry.add(std::make_unique<Zx30pFamily>());
}

}  // namespace velsim::termsim
