// A fingerprint terminal's state as one JSON object, for termsim's --dump-json.
#pragma once

#include <string>
#include <string_view>

#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/zx30p_device.h"

namespace velsim::fingerprint {

std::string device_state_json(const FingerprintDevice& device, std::string_view where);
// Profile (kind), counts, names present and the on-line flag.
std::string device_state_json(const Zx30pDevice& device, std::string_view where);

}  // namespace velsim::fingerprint
