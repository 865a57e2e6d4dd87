// For host-library tests: panel lines on pseudo-terminals and a fresh host
// folder whose ports.ini maps COM numbers to them. The folder is made with
// mkdtemp, VELMORA_HOME points at it while the object lives, and all of it
// is removed (and VELMORA_HOME restored) at the end.
//
//   velsim::panels::PanelTestLine com3(3, {std::make_shared<PanelDevice>(Generation::Newer, 1)});
//   // the host opens port "003"; com3.line().panel(1).snapshot() ...
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/panel/panel_line.h"

namespace velsim::panels {

class PanelTestHome {
 public:
  // COM number -> device path. Throws std::runtime_error when the folder cannot be made.
  explicit PanelTestHome(const std::vector<std::pair<unsigned, std::string>>& ports) {
    std::string pattern = "/tmp/panel_home_XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    if (const char* old = ::getenv("VELMORA_HOME")) previous_ = old;
    ::setenv("VELMORA_HOME", folder_.c_str(), 1);
    std::ofstream ini(ini_path());
    ini << "[Ports]\n";
    for (const auto& [com, path] : ports) ini << "COM" << com << "=" << path << "\n";
  }
  ~PanelTestHome() {
    ::unlink(ini_path().c_str());
    ::rmdir(folder_.c_str());
    if (previous_) {
      ::setenv("VELMORA_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("VELMORA_HOME");
    }
  }
  PanelTestHome(const PanelTestHome&) = delete;
  PanelTestHome& operator=(const PanelTestHome&) = delete;

  const std::string& folder() const { return folder_; }
  std::string ini_path() const { return folder_ + "/ports.ini"; }

 private:
  std::string folder_;
  std::optional<std::string> previous_;
};

// Several lines, each under its COM number, and the host folder that names them.
class PanelTestLines {
 public:
  struct Line {
    unsigned com;
    std::vector<std::shared_ptr<PanelDevice>> panels;
    PanelLineOptions options{};
  };
  explicit PanelTestLines(std::vector<Line> lines) {
    std::vector<std::pair<unsigned, std::string>> ports;
    for (auto& l : lines) {
      lines_.push_back(std::make_unique<PanelLine>(std::move(l.panels), l.options));
      coms_.push_back(l.com);
      ports.emplace_back(l.com, lines_.back()->path());
    }
    home_ = std::make_unique<PanelTestHome>(ports);
  }
  // Throws std::out_of_range for a COM number not given.
  PanelLine& line(unsigned com) {
    for (std::size_t i = 0; i < coms_.size(); ++i) {
      if (coms_[i] == com) return *lines_[i];
    }
    throw std::out_of_range("no test line COM" + std::to_string(com));
  }
  const PanelTestHome& home() const { return *home_; }

 private:
  std::vector<std::unique_ptr<PanelLine>> lines_;
  std::vector<unsigned> coms_;
  std::unique_ptr<PanelTestHome> home_;
};

// One line under one COM number.
class PanelTestLine {
 public:
  PanelTestLine(unsigned com, std::vector<std::shared_ptr<PanelDevice>> panels, PanelLineOptions options = {})
      : com_(com), lines_({{com, std::move(panels), options}}) {}
  PanelLine& line() { return lines_.line(com_); }
  PanelDevice& panel(unsigned address) { return line().panel(address); }
  const PanelTestHome& home() const { return lines_.home(); }

 private:
  unsigned com_;
  PanelTestLines lines_;
};

}  // namespace velsim::panels
