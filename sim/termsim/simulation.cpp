/*
 * Builds every serial line and LAN endpoint from Options. For each one, the family makes a device
 * group, and a pseudo-terminal or TCP transport opens a session on that group for each connection.
 * lines_ and endpoints_ are filled completely before the optional punch thread starts, because
 * that thread walks both. The destructor wakes and joins that thread before the members go.
 */
#include "sim/termsim/simulation.h"

#include <chrono>

#include "sim/core/json_text.h"

namespace velsim::termsim {

namespace {

// Live punches count up from this card, one per period.
constexpr std::uint32_t kFirstLiveCard = 70000;

LineProtocolFactory sessions_of(DeviceGroup& devices) {
  // The factory holds a reference to the group, so the group must outlive the transport that calls
  // it.
  return [&devices](const LineContext& context) { return devices.open_session(context); };
}

}  // namespace

Simulation::Simulation(const Options& options, const FamilyRegistry& families) {
  for (const auto& line : options.serial_lines) {
    std::vector<std::string> device_texts;
    for (const auto& device : line) device_texts.push_back(device.text);
    SerialLine& made = lines_.emplace_back();
    // The first device's family serves the whole line; option parsing ensured that all of the
    // line's devices share it.
    made.devices = families.find(line.front().family)->serial_devices(device_texts, options);
    // The reference goes to the heap group owned by devices, not to the element of lines_, so it
    // stays valid wherever that element is kept.
    made.transport = std::make_unique<PtyTransport>(sessions_of(*made.devices), options.pace_baud);
  }
  for (const auto& lan : options.lan_endpoints) {
    const auto& family = *families.find(lan.device.family);
    LanEndpoint& made = endpoints_.emplace_back();
    made.devices = family.lan_device(lan.device.text, options);
    made.transport = std::make_unique<TcpTransport>(lan.address, family.tcp_port(), sessions_of(*made.devices));
  }
  // The thread starts last, after both lists are complete.
  if (options.punch_every) puncher_ = std::thread([this, s = *options.punch_every] { punch_regularly(s); });
}

Simulation::~Simulation() {
  // The notification wakes the thread's wait, so the destructor does not sit out a full punch
  // period.
  stop_punching_.notify();
  if (puncher_.joinable()) puncher_.join();
}

void Simulation::punch_regularly(unsigned seconds) {
  // wait_for returning true means a stop was requested; each timeout punches the next card in
  // every group.
  for (std::uint32_t card = kFirstLiveCard; !stop_punching_.wait_for(std::chrono::seconds(seconds)); ++card) {
    for (const auto& line : lines_) line.devices->punch(card);
    for (const auto& endpoint : endpoints_) endpoint.devices->punch(card);
  }
}

std::vector<std::string> Simulation::describe() const {
  std::vector<std::string> text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The COM numbers follow line order, matching the ports ini.
    text.push_back("serial COM" + std::to_string(i + 1) + " " + lines_[i].transport->path() + ": " +
                   lines_[i].devices->description());
  }
  for (const auto& endpoint : endpoints_) {
    text.push_back("lan " + endpoint.transport->where() + ": " + endpoint.devices->description());
  }
  return text;
}

std::vector<std::string> Simulation::serial_paths() const {
  std::vector<std::string> paths;
  for (const auto& line : lines_) paths.push_back(line.transport->path());
  return paths;
}

std::string Simulation::state_json() const {
  std::vector<std::string> entries;
  for (const auto& line : lines_) {
    for (auto& entry : line.devices->state_json(line.transport->path())) entries.push_back(std::move(entry));
  }
  for (const auto& endpoint : endpoints_) {
    for (auto& entry : endpoint.devices->state_json(endpoint.transport->where())) entries.push_back(std::move(entry));
  }
  return json_list_document("terminals", entries);
}

}  // namespace velsim::termsim
