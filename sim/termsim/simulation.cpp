#include "sim/termsim/simulation.h"

namespace velsim::termsim {

namespace {

std::string terminal_list(const std::vector<std::shared_ptr<CardTerminal>>& terminals) {
  std::string text;
  for (const auto& t : terminals) {
    if (!text.empty()) text += ", ";
    text += std::string(to_string(t->generation())) + " " + std::to_string(t->machine_number());
  }
  return text;
}

}  // namespace

Simulation::Simulation(const Options& options) {
  for (const auto& line : options.serial_lines) {
    std::vector<std::shared_ptr<CardTerminal>> terminals;
    for (const auto& choice : line) {
      terminals.push_back(std::make_shared<CardTerminal>(choice.generation, choice.machine_number));
    }
    lines_.push_back(std::make_unique<PtyLine>(std::move(terminals)));
  }
  for (const auto& lan : options.lan_endpoints) {
    endpoints_.push_back(std::make_unique<TcpEndpoint>(lan.address, std::make_shared<CardTerminal>(lan.generation)));
  }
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

}  // namespace velsim::termsim
