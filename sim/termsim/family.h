// How a device family plugs into termsim: it checks the devices the command
// line names and makes the sessions of the lines and endpoints that carry
// them. The program itself knows no family; it looks them up by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/line_protocol.h"
#include "sim/termsim/options.h"

namespace velsim::termsim {

// The devices of one serial line or one LAN endpoint, made by their family.
class DeviceGroup {
 public:
  virtual ~DeviceGroup() = default;
  // A session for the line, or for one connection to the endpoint.
  virtual std::unique_ptr<LineProtocol> open_session(const LineContext& context) = 0;
  // What termsim prints after "serial COM1 /dev/pts/7: ", e.g. "new-type 1, old-type 2".
  virtual std::string description() const = 0;
  // One JSON object per device, for --dump-json.
  virtual std::vector<std::string> state_json(std::string_view where) const = 0;
  // --punch-every: every device records a live punch of `card` now.
  virtual void punch(std::uint32_t card) = 0;
};

class Family {
 public:
  virtual ~Family() = default;
  virtual std::string_view name() const = 0;
  // The port a --lan endpoint of this family listens on.
  virtual std::uint16_t tcp_port() const = 0;
  // Checks one device of a --serial line and returns its address on the line.
  // Throws UsageError.
  virtual unsigned serial_device_address(std::string_view device_text) const = 0;
  // Checks the device of a --lan endpoint. Throws UsageError.
  virtual void check_lan_device(std::string_view device_text) const = 0;
  // Texts checked before; throws std::runtime_error for what cannot be set up.
  virtual std::unique_ptr<DeviceGroup> serial_devices(const std::vector<std::string>& device_texts,
                                                      const Options& options) const = 0;
  virtual std::unique_ptr<DeviceGroup> lan_device(std::string_view device_text, const Options& options) const = 0;
};

class FamilyRegistry {
 public:
  // Throws std::invalid_argument when the name is taken.
  void add(std::unique_ptr<Family> family);
  // nullptr for an unknown name.
  const Family* find(std::string_view name) const;
  // The family of devices named without one: the first added.
  const Family& default_family() const;

 private:
  std::vector<std::unique_ptr<Family>> families_;
};

// Every family termsim runs.
const FamilyRegistry& builtin_families();

}  // namespace velsim::termsim
