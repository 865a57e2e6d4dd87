// The devices that share one serial line, each under its own address (RS-485
// style): a session looks up the device a host's bytes address, and only
// that device answers. Addresses are read when looked up, so a device whose
// address changes is found under its new one.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velsim {

template <typename Device>
class LineDevices {
 public:
  using AddressOf = std::function<unsigned(const Device&)>;

  // Throws std::invalid_argument for an empty list, a null device or an
  // address that appears twice.
  LineDevices(std::vector<std::shared_ptr<Device>> devices, AddressOf address_of)
      : devices_(std::move(devices)), address_of_(std::move(address_of)) {
    if (devices_.empty()) throw std::invalid_argument("a serial line needs at least one device");
    std::set<unsigned> addresses;
    for (const auto& device : devices_) {
      if (!device) throw std::invalid_argument("null device");
      if (!addresses.insert(address_of_(*device)).second) {
        throw std::invalid_argument("address " + std::to_string(address_of_(*device)) +
                                    " appears twice on one line");
      }
    }
  }

  const std::vector<std::shared_ptr<Device>>& all() const { return devices_; }

  // The device under `address`, or nullptr when none on the line has it.
  Device* addressed(unsigned address) const {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [&](const auto& d) { return address_of_(*d) == address; });
    return found == devices_.end() ? nullptr : found->get();
  }

 private:
  std::vector<std::shared_ptr<Device>> devices_;
  AddressOf address_of_;
};

}  // namespace velsim
