#include "sim/termsim/simulation.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "sim/punches.h"
#include "sim/state_json.h"

namespace velsim::termsim {

namespace {

constexpr std::uint32_t kFirstLiveCard = 70000;

std::string terminal_list(const std::vector<std::shared_ptr<CardTerminal>>& terminals) {
  std::string text;
  for (const auto& t : terminals) {
    if (!text.empty()) text += ", ";
    text += std::string(to_string(t->generation())) + " " + std::to_string(t->machine_number());
  }
  return text;
}

std::vector<RecordFileEntry> record_file_entries(const std::optional<std::string>& file) {
  if (!file) return {};
  std::ifstream in(*file);
  if (!in) throw std::runtime_error("cannot read record file " + *file);
  return read_record_file(in);
}

std::shared_ptr<CardTerminal> terminal(const Options& options, Generation generation, std::uint8_t machine,
                                       const std::vector<RecordFileEntry>& from_file) {
  auto made = std::make_shared<CardTerminal>(generation, machine);
  made->update([&](TerminalState& s) { s.records.old_card_length = options.card_length; });
  store_punches(*made, generate_punches(options.records, machine));
  store_punches(*made, from_file);
  return made;
}

}  // namespace

Simulation::Simulation(const Options& options) {
  const auto from_file = record_file_entries(options.record_file);
  for (const auto& line : options.serial_lines) {
    std::vector<std::shared_ptr<CardTerminal>> terminals;
    for (const auto& choice : line) {
      terminals.push_back(terminal(options, choice.generation, choice.machine_number, from_file));
    }
    lines_.push_back(std::make_unique<PtyLine>(std::move(terminals), options.pace_baud));
  }
  for (const auto& lan : options.lan_endpoints) {
    endpoints_.push_back(std::make_unique<TcpEndpoint>(lan.address, terminal(options, lan.generation, 1, from_file)));
  }
  if (options.punch_every) puncher_ = std::thread([this, s = *options.punch_every] { punch_regularly(s); });
}

Simulation::~Simulation() {
  stop_punching_.notify();
  if (puncher_.joinable()) puncher_.join();
}

void Simulation::punch_regularly(unsigned seconds) {
  const auto terminals = all_terminals();
  for (std::uint32_t card = kFirstLiveCard; !stop_punching_.wait_for(std::chrono::seconds(seconds)); ++card) {
    for (const auto& t : terminals) punch_now(*t, card);
  }
}

std::vector<std::shared_ptr<CardTerminal>> Simulation::all_terminals() const {
  std::vector<std::shared_ptr<CardTerminal>> all;
  for (const auto& line : lines_) all.insert(all.end(), line->terminals().begin(), line->terminals().end());
  for (const auto& endpoint : endpoints_) all.push_back(endpoint->shared_terminal());
  return all;
}

std::vector<std::string> Simulation::describe() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines.push_back("serial COM" + std::to_string(i + 1) + " " + lines_[i]->path() + ": " +
                    terminal_list(lines_[i]->terminals()));
  }
  for (const auto& endpoint : endpoints_) {
    lines.push_back("lan " + endpoint->where() + ": " + std::string(to_string(endpoint->terminal().generation())));
  }
  return lines;
}

std::vector<std::string> Simulation::serial_paths() const {
  std::vector<std::string> paths;
  for (const auto& line : lines_) paths.push_back(line->path());
  return paths;
}

std::string Simulation::state_json() const {
  std::vector<std::pair<std::string, const CardTerminal*>> terminals;
  for (const auto& line : lines_) {
    for (const auto& t : line->terminals()) terminals.emplace_back(line->path(), t.get());
  }
  for (const auto& endpoint : endpoints_) terminals.emplace_back(endpoint->where(), &endpoint->terminal());
  return terminals_json(terminals);
}

}  // namespace velsim::termsim
