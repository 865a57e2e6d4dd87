// For host-library tests: fingerprint terminals on pseudo-terminal lines
// and LAN endpoints, and a fresh host folder whose ports.ini maps COM
// numbers to the lines. VELMORA_HOME points at the folder while the object
// lives; the folder goes (and VELMORA_HOME is restored) at the end.
//
//   using namespace velsim::fingerprint;
//   FingerprintTestHome home;
//   auto& com1 = home.add_line(1, {make_zx47v(1, 0x0913), make_zx47v(2, 0x0913)});
//   auto& lan = home.add_endpoint("127.0.15.2", make_zx47v(1, 0x0731));
//   // the host opens COM1 or 127.0.15.2:5005; com1.packets(), lan.device() ...
//   auto& com2 = home.add_zx30p_line(2, {make_zx30p(1, 3)});
//   auto& lan30 = home.add_zx30p_endpoint("127.0.15.3", make_zx30p(1, 4));
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/fingerprint_line.h"
#include "sim/fingerprint/packet_log.h"
#include "sim/fingerprint/zx30p_device.h"

namespace velsim::fingerprint {

// A ZX47V terminal with that product code (an unlisted code makes a
// terminal the host does not know).
inline std::shared_ptr<FingerprintDevice> make_zx47v(std::uint8_t machine, std::uint16_t product_code = 0x0913) {
  const auto profile = zx47v_by_product_code(product_code);
  return std::make_shared<FingerprintDevice>(machine, profile ? *profile : unknown_profile(product_code));
}

// A ZX30P terminal of DeviceKind `kind` (1-4).
inline std::shared_ptr<Zx30pDevice> make_zx30p(std::uint8_t machine, int kind = 3) {
  return std::make_shared<Zx30pDevice>(machine, kind);
}

class FingerprintTestHome {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  FingerprintTestHome() {
    std::string pattern = "/tmp/fingerprint_home_XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    if (const char* old = ::getenv("VELMORA_HOME")) previous_ = old;
    ::setenv("VELMORA_HOME", folder_.c_str(), 1);
    write_ini();
  }
  ~FingerprintTestHome() {
    lines_.clear();
    endpoints_.clear();
    zx30p_lines_.clear();
    zx30p_endpoints_.clear();
    ::unlink(ini_path().c_str());
    ::rmdir(folder_.c_str());
    if (previous_) {
      ::setenv("VELMORA_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("VELMORA_HOME");
    }
  }
  FingerprintTestHome(const FingerprintTestHome&) = delete;
  FingerprintTestHome& operator=(const FingerprintTestHome&) = delete;

  // A line under COM `com`, written to ports.ini at once.
  FingerprintLine& add_line(unsigned com, std::vector<std::shared_ptr<FingerprintDevice>> devices,
                            unsigned pace_baud = 0) {
    lines_.emplace_back(com, std::make_unique<FingerprintLine>(std::move(devices), pace_baud));
    write_ini();
    return *lines_.back().second;
  }
  FingerprintEndpoint& add_endpoint(std::string address, std::shared_ptr<FingerprintDevice> device,
                                    std::uint16_t port = kDefaultPort) {
    endpoints_.push_back(std::make_unique<FingerprintEndpoint>(std::move(address), std::move(device), port));
    return *endpoints_.back();
  }

  // ZX30P terminals; `log` shares one packet log between lines and endpoints.
  Zx30pLine& add_zx30p_line(unsigned com, std::vector<std::shared_ptr<Zx30pDevice>> devices, unsigned pace_baud = 0,
                            std::shared_ptr<PacketLog> log = nullptr) {
    zx30p_lines_.emplace_back(com,
                              std::make_unique<Zx30pLine>(std::move(devices), pace_baud, nullptr, std::move(log)));
    write_ini();
    return *zx30p_lines_.back().second;
  }
  Zx30pEndpoint& add_zx30p_endpoint(std::string address, std::shared_ptr<Zx30pDevice> device,
                                    std::uint16_t port = kDefaultPort, std::shared_ptr<PacketLog> log = nullptr) {
    zx30p_endpoints_.push_back(
        std::make_unique<Zx30pEndpoint>(std::move(address), std::move(device), port, std::move(log)));
    return *zx30p_endpoints_.back();
  }

  const std::string& folder() const { return folder_; }
  std::string ini_path() const { return folder_ + "/ports.ini"; }

 private:
  void write_ini() const {
    std::ofstream ini(ini_path());
    ini << "[Ports]\n";
    for (const auto& [com, line] : lines_) ini << "COM" << com << "=" << line->path() << "\n";
    for (const auto& [com, line] : zx30p_lines_) ini << "COM" << com << "=" << line->path() << "\n";
  }

  std::string folder_;
  std::optional<std::string> previous_;
  std::vector<std::pair<unsigned, std::unique_ptr<FingerprintLine>>> lines_;
  std::vector<std::unique_ptr<FingerprintEndpoint>> endpoints_;
  std::vector<std::pair<unsigned, std::unique_ptr<Zx30pLine>>> zx30p_lines_;
  std::vector<std::unique_ptr<Zx30pEndpoint>> zx30p_endpoints_;
};

}  // namespace velsim::fingerprint
