// A ZX30P line session driven in-process, and the host's forms of a user key.
#pragma once

#include <cstdint>
#include <memory>

#include "session_fixture.h"
#include "sim/fingerprint/zx30p_device.h"
#include "sim/fingerprint/zx30p_records.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace velsim::fingerprint::testing {

namespace z = zx30p_wire;
using Zx30pSession = BasicSessionFixture<Zx30pDevice>;

inline std::shared_ptr<Zx30pDevice> zx30p_terminal(int kind, std::uint8_t machine = 1) {
  return std::make_shared<Zx30pDevice>(machine, kind);
}

// The parameter and option naming one enrolment, the way the host sends them.
struct UserKey {
  std::uint32_t param;
  std::uint8_t option;
};
inline UserKey user_key(int kind, std::uint32_t number, std::uint8_t backup) {
  if (kind == 1) return {(number & 0xFFFF) | 1u << 16 | std::uint32_t{backup} << 24, 0};
  return {number, backup};
}

// 0x98 with `code` then 0x92: the store's reply.
inline Reply store(Zx30pSession& line, std::uint32_t code, const Bytes& block) {
  const auto written = line.write_area(1, z::kWriteEnrolment, code, block);
  if (written.ack != wire::kAccepted) return written;
  return line.command(1, z::kStoreEnrolment, code);
}

}  // namespace velsim::fingerprint::testing
