/*
 * Turns clock texts into device groups for termsim. A text of MODEL[:ID][:rREADER][:vVERSION] is
 * split into parts and checked into a ClockChoice. Each choice becomes a ClockDevice that stores
 * generated records and then the record file's entries converted for its model. Clocks wraps the
 * devices together with a session factory chosen by the caller, serial-line or network, so one
 * group type serves both. ClockFamily is the entry point registered under "clock".
 */
#include "sim/termsim/clock_family.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "sim/card/punches.h"
#include "sim/termsim/record_file.h"
#include "sim/clock/attendance_record.h"
#include "sim/clock/clock_device.h"
#include "sim/clock/pty_line.h"
#include "sim/clock/state_json.h"
#include "sim/clock/tcp_endpoint.h"
#include "sim/clock/wire.h"

namespace velsim::termsim {

namespace {

using clocks::ClockDevice;
using clocks::ClockModel;

// A decimal number that must fill the whole text. An empty text, a sign, trailing characters or an
// overflow of unsigned all give nullopt.
std::optional<unsigned> whole_number(std::string_view text) {
  unsigned value = 0;
  const auto end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

struct ClockChoice {
  ClockModel model;
  unsigned id = 1;
};

// MODEL[:ID][:rREADER][:vVERSION], e.g. "547:1", "435:300:r1:v2.0".
ClockChoice clock_choice(std::string_view text, bool id_required) {
  const auto bad = [&](const std::string& why) {
    return UsageError(why + " in clock '" + std::string(text) + "' (MODEL:ID[:rREADER][:vVERSION])");
  };
  // Splits on every colon. "435:300:r1:v2.0" gives "435", "300", "r1" and "v2.0". An empty text
  // gives one empty part, and a trailing colon gives an empty last part, which later fails as an
  // unknown part.
  std::vector<std::string_view> parts;
  for (auto rest = text;;) {
    const auto colon = rest.find(':');
    parts.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  const auto model = whole_number(parts[0]);
  if (!model || *model == 0 || *model > 99999) throw bad("model must be a number 1..99999");
  // The model's usual settings come first, and the r and v parts below override them.
  ClockChoice choice{clocks::usual_model(*model)};
  std::size_t next = 1;
  // The second part is an ID only when it is numeric. Otherwise it is handled as an option, so
  // "547:r2" keeps ID 1 on a LAN endpoint but throws "clock ID missing" when an ID is required.
  // The range test uses kMaxClockId.
  if (parts.size() > 1 && whole_number(parts[1])) {
    const auto id = whole_number(parts[1]);
    if (*id < 1 || *id > clocks::wire::kMaxClockId) throw bad("clock ID must be 1..65535");
    choice.id = *id;
    next = 2;
  } else if (id_required) {
    throw bad("clock ID missing");
  }
  for (; next < parts.size(); ++next) {
    const auto part = parts[next];
    // Reader digits 0 to 3 are accepted, "r4" falls through to the unknown-part error, and "v"
    // with nothing after it does too. A repeated option simply overwrites the earlier one, so
    // "547:1:r1:r2" ends with reader 2.
    if (part.starts_with('r') && whole_number(part.substr(1)) && *whole_number(part.substr(1)) <= 3) {
      choice.model.reader_type = static_cast<int>(*whole_number(part.substr(1)));
    } else if (part.starts_with('v') && part.size() > 1) {
      choice.model.version = std::string(part.substr(1));
    } else {
      throw bad("unknown part '" + std::string(part) + "'");
    }
  }
  return choice;
}

std::shared_ptr<ClockDevice> clock(const Options& options, const ClockChoice& choice,
                                   const std::vector<RecordFileEntry>& from_file) {
  auto made = std::make_shared<ClockDevice>(choice.id, choice.model);
  // Generated records are stored first, then every record file entry converted with this clock's
  // model. Each clock of a line gets all of the file's entries.
  made->store(clocks::generate_records(options.records, choice.model));
  std::vector<clocks::AttendanceRecord> filed;
  for (const auto& entry : from_file) {
    filed.push_back(clocks::make_record(choice.model, entry.punch.card, entry.punch.time, entry.punch.flag));
  }
  made->store(filed);
  return made;
}

std::string describe(const ClockDevice& clock) {
  const auto s = clock.snapshot();
  return "clock " + std::to_string(s.model.number) + " id " + std::to_string(s.id);
}

// The session factory comes from the caller, so the same group serves a serial line or a LAN
// endpoint.
class Clocks : public DeviceGroup {
 public:
  Clocks(std::vector<std::shared_ptr<ClockDevice>> clocks, LineProtocolFactory sessions)
      : clocks_(std::move(clocks)), sessions_(std::move(sessions)) {}

  std::unique_ptr<LineProtocol> open_session(const LineContext& context) override { return sessions_(context); }

  std::string description() const override {
    std::string text;
    for (const auto& c : clocks_) text += (text.empty() ? "" : ", ") + describe(*c);
    return text;
  }

  std::vector<std::string> state_json(std::string_view where) const override {
    std::vector<std::string> entries;
    for (const auto& c : clocks_) entries.push_back(clocks::clock_state_json(*c, where));
    return entries;
  }

  void punch(std::uint32_t card) override {
    for (const auto& c : clocks_) c->present(card);
  }

 private:
  std::vector<std::shared_ptr<ClockDevice>> clocks_;
  LineProtocolFactory sessions_;
};

class ClockFamily : public Family {
 public:
  std::string_view name() const override { return "clock"; }
  std::uint16_t tcp_port() const override { return clocks::wire::kTcpPort; }

  unsigned serial_device_address(std::string_view device_text) const override {
    // On a serial line the ID is the device's address, so it must be given.
    return clock_choice(device_text, true).id;
  }

  void check_lan_device(std::string_view device_text) const override { clock_choice(device_text, false); }

  std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string>& device_texts,
                                              const Options& options) const override {
    const auto from_file = record_file_entries(options.record_file);
    std::vector<std::shared_ptr<ClockDevice>> made;
    for (const auto& text : device_texts) made.push_back(clock(options, clock_choice(text, true), from_file));
    // The sessions are made from `made` before the next line moves it into the group.
    auto sessions = clocks::serial_line_sessions(made);
    return std::make_unique<Clocks>(std::move(made), std::move(sessions));
  }

  std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options& options) const override {
    auto made = clock(options, clock_choice(device_text, false), record_file_entries(options.record_file));
    auto sessions = clocks::network_sessions(made);
    // std::vector{made} deduces a vector holding this one shared pointer.
    return std::make_unique<Clocks>(std::vector{made}, std::move(sessions));
  }
};

}  // namespace

void register_clock_family(FamilyRegistry& registry) { registry.add(std::make_unique<ClockFamily>()); }

}  // namespace velsim::termsim
