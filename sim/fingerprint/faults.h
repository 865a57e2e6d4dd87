// Faults a test arms on one fingerprint terminal. Each counts packets the
// terminal would answer: arm(n) spoils the next n, arm(kAlways) every one
// from now on. What a fault spoils is not carried out unless said.
#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>

#include "sim/core/bytes.h"
#include "sim/core/fault_counters.h"

namespace velsim::fingerprint {

inline constexpr unsigned kAlways = UINT_MAX;
// The delay the tests usually give the timed faults below.
inline constexpr auto kFaultGap = std::chrono::milliseconds(100);

// A refusal (acknowledgement 0) with a chosen value in place of the reply:
// for every command, or only one command code, or only block `block` of a
// transfer (of any command, or of the one given).
class RefusalFault {
 public:
  void arm(std::uint32_t value, unsigned times = 1, std::optional<std::uint8_t> only_command = std::nullopt,
           std::optional<std::uint16_t> only_block = std::nullopt);
  // The value when the fault applies to this packet; uses up one occasion.
  std::optional<std::uint32_t> take(std::uint8_t command, std::uint16_t block);
  unsigned pending() const;

 private:
  mutable std::mutex mutex_;
  std::uint32_t value_ = 0;
  std::optional<std::uint8_t> command_;
  std::optional<std::uint16_t> block_;
  unsigned remaining_ = 0;
};


// Armed with k: the k+1st block packet from now (any transfer) gets no
// reply and the connection is dropped (a LAN terminal closes it; on a
// serial line the terminal stays silent for that block). Then disarmed.
class BlockDrop {
 public:
  void arm(std::size_t blocks_answered);
  void disarm();
  bool armed() const;
  // Counts one block packet; true when it is the one to drop.
  bool take_block();

 private:
  mutable std::mutex mutex_;
  std::optional<std::size_t> left_;
};

struct FingerprintFaults {
  FaultCounter silence;       // no reply at all
  FaultCounter wrong_header;  // the reply's first byte is 0xA5 (carried out)
  RefusalFault refusal;       // e.g. refusal.arm(8, 1, 0x92): a store refused with 8
  TimedFault split_reply;       // the reply leaves in two writes, `delay` apart (carried out)
  TimedFault stray_bytes;       // `bytes` (default 3C C3 3C) leave `delay` after the reply (carried out)
  TimedFault late_copy;         // a copy of the reply leaves again `delay` after it (carried out)
  BlockDrop drop_after_blocks;
  // Added to every status counter (0xB4 3-9); log and user list reads then
  // carry as many more all-zero records (flag 0). 0: off.
  std::atomic<std::uint32_t> count_above{0};
};

}  // namespace velsim::fingerprint
