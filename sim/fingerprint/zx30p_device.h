// One ZX30P fingerprint terminal of DeviceKind 1-4 and its state, changed
// by the host's packets through handle(). While on-line reporting is on
// (0xA9 until 0xAA) each general record added by punch() is also queued and
// leaves unprompted as a pushed frame. Thread-safe: the line's thread and a
// test may use it at once.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"
#include "sim/fingerprint/block_transfer.h"
#include "sim/fingerprint/faults.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/terminal.h"
#include "sim/fingerprint/zx30p_records.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace velsim::fingerprint {

struct Zx30pState {
  // The clock runs from the computer's local time plus this offset.
  std::chrono::seconds clock_offset{0};
  std::array<std::uint16_t, zx30p_wire::kSettingCount + 1> settings{};  // [0] unused
  // 0xB4 counters 1 and 2: the terminal's own figures.
  std::uint32_t own_counter_1 = 3000;
  std::uint32_t own_counter_2 = 100000;
  std::vector<zx30p::GeneralRecord> general;
  std::vector<zx30p::ManagementRecord> management;
  std::size_t general_read = 0;  // records before this one are marked read
  std::size_t management_read = 0;
  std::map<zx30p::EnrolmentKey, zx30p::Enrolment> enrolments;
  // The block 0x98 wrote, waiting for 0x92 with the same store code.
  std::optional<std::pair<std::uint8_t, Bytes>> pending;
  // Name blocks as written (220 or 174 bytes) by enrolment number.
  std::map<std::uint32_t, Bytes> names;
  Bytes product = Bytes(zx30p_wire::kProductSize, 0);
  Bytes bells = Bytes(zx30p_wire::kBellSize, 0);
  Bytes adjustment = Bytes(zx30p_wire::kAdjustmentSize, 0);
  Bytes lock_control = Bytes(zx30p_wire::kLockControlSize, 0);
  int initialise_stage = 0;  // the last 0xC0 step taken in turn (0: none)
  bool online = false;
  std::deque<zx30p::GeneralRecord> push_queue;
  std::uint32_t pushed = 0;  // frames pushed so far
  bool enabled = true;
  bool powered = true;
};

class Zx30pDevice : public Terminal {
 public:
  // Throws std::invalid_argument for machine number 0 or a kind outside 1-4.
  Zx30pDevice(std::uint8_t machine, int kind);

  std::uint8_t machine() const override { return machine_; }
  int kind() const { return kind_; }
  FingerprintFaults& faults() override { return faults_; }

  Zx30pState snapshot() const;
  bool powered() const override;
  template <typename Change>
  void modify(Change&& change) {
    std::lock_guard lock(mutex_);
    change(state_);
  }

  DateTime clock_now() const;
  void set_clock(const DateTime& t);
  // Deterministic fills (zx30p_records.h), appended to what is kept.
  void fill(std::size_t records, std::size_t enrolments);
  void add_general(const zx30p::GeneralRecord& r);
  void add_management(const zx30p::ManagementRecord& r);
  void put_enrolment(const zx30p::EnrolmentKey& key, zx30p::Enrolment e);
  // A verification now on the terminal's clock: a general record, queued
  // for pushing while on-line reporting is on.
  void punch(std::uint32_t number, std::uint8_t verify_mode = 1, std::uint8_t inout_mode = 0);
  // 0xB4's answer for counter `index` (faults included); nothing for an unknown index.
  std::optional<std::uint32_t> counter(std::uint32_t index) const;

  Handled handle(const Packet& packet) override;
  bool needs_login() const override { return false; }
  PacketParser::CarriesData carries_data() const override { return &zx30p_wire::carries_data; }
  bool may_push() const override { return true; }
  // The 34-byte frames of the queued records while on-line reporting is on.
  std::vector<Bytes> take_pushed() override;

 private:
  const std::uint8_t machine_;
  const int kind_;
  FingerprintFaults faults_;
  mutable std::mutex mutex_;
  Zx30pState state_;
  BlockTransfers transfers_;
};

// The 34-byte frame pushing record `r` as push number `sequence` of `machine`.
Bytes pushed_frame(std::uint8_t machine, std::uint32_t sequence, const zx30p::GeneralRecord& r);

}  // namespace velsim::fingerprint
