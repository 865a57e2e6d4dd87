// Faults a test arms on one panel. Each counts requests that expect a reply
// (acknowledgements do not count): arm(n) spoils the next n, arm(kAlways)
// every one from now on.
#pragma once

#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>

#include "sim/core/bytes.h"
#include "sim/core/fault_counters.h"

namespace velsim::panels {

inline constexpr unsigned kAlways = UINT_MAX;

// Stray bytes this long after a reply sit in the host's input until its next request.
inline constexpr auto kStrayDelay = std::chrono::milliseconds(150);

// A status (0xFA or 0xFD) answered in place of the reply, for every command
// or only for one command byte. The request is not carried out.
class RefusalFault {
 public:
  void arm(std::uint8_t status, unsigned times = 1, std::optional<std::uint8_t> only_command = std::nullopt);
  // The status when the fault applies to `command`; uses up one occasion.
  std::optional<std::uint8_t> take(std::uint8_t command);
  unsigned pending() const;

 private:
  mutable std::mutex mutex_;
  std::uint8_t status_ = 0;
  std::optional<std::uint8_t> command_;
  unsigned remaining_ = 0;
};


struct PanelFaults {
  FaultCounter silence;            // no reply; the request is not carried out
  FaultCounter bad_check;          // the reply's check byte is wrong
  FaultCounter wrong_address;      // the reply names address + 1 (128: 0)
  // arm(k): the reply opens with k (0..2) preamble bytes in place of three.
  // Together with wrong_address: one 0x81, then another panel's address.
  FaultByte short_preamble;
  FaultByte short_reply;           // only the first 1..4 bytes of the reply leave
  RefusalFault refusal;            // 0xFA or 0xFD in place of the reply
  // The next record reply has its month set to 15: with the check byte
  // recomputed (only decoding shows it), or with the check left as it was.
  FaultCounter garbled_record;
  FaultCounter garbled_record_bad_check;
  TimedFault late_answer;          // the reply leaves `delay` after the request
  // `bytes` leave `delay` after the reply (kStrayDelay: after the host
  // stopped reading it, before its next request); a host that purges its
  // input before writing never sees them.
  TimedFault stray_bytes;
};

}  // namespace velsim::panels
