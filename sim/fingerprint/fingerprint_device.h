// One fingerprint terminal: its profile (family, product code, kind) and
// its real state, changed by the host's packets through handle(). Thread-
// safe: the line's thread and a test may use it at once.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"
#include "sim/fingerprint/block_transfer.h"
#include "sim/fingerprint/faults.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/records.h"
#include "sim/fingerprint/terminal.h"

namespace velsim::fingerprint {

struct Profile {
  std::string family;              // "zx47v"
  std::uint16_t product_code = 0;  // answered by 0x79 in the high 16 bits
  int kind = 0;                    // 101, 102, 201, 202
  std::uint16_t version = 0;       // the low 16 bits of 0x79's answer
};

// The ZX47V profiles: product codes 0x0731 (kind 101), 0x0742 (102),
// 0x0915 (201), 0x0913 (202).
const std::vector<Profile>& zx47v_profiles();
// By product code or by kind; nothing when neither is known.
std::optional<Profile> zx47v_by_product_code(std::uint16_t code);
std::optional<Profile> zx47v_by_kind(int kind);
// An unlisted product code (a terminal the host does not know), kind 0.
Profile unknown_profile(std::uint16_t product_code);

inline constexpr std::size_t kSettingCount = 15;  // indices 1-15; 15 is the number of bells

struct DeviceState {
  // The clock runs from the computer's local time plus this offset.
  std::chrono::seconds clock_offset{0};
  std::array<std::uint16_t, kSettingCount + 1> settings{};  // [0] unused
  std::vector<ManagementRecord> management;
  std::vector<GeneralRecord> general;
  std::size_t management_read = 0;  // records before this one are marked read
  std::size_t general_read = 0;
  std::map<EnrolmentKey, Enrolment> enrolments;
  // The block 0x98 wrote, waiting for 0x92 with the same store code.
  std::optional<std::pair<std::uint8_t, Bytes>> pending;
  // Name images by (enrolment machine, enrolment number): 216 bytes on
  // kind 101, 170 on the others.
  std::map<std::pair<std::uint8_t, std::uint16_t>, Bytes> names;
  Bytes company = Bytes(273, 0);
  Bytes bells = Bytes(24, 0);
  std::uint32_t door = 0;
  std::string product_text;
  std::string serial_text;
  std::uint32_t backup_number = 0;    // 24 bits, bytes 193-195 of the product block
  bool product_unterminated = false;  // texts fill their fields with no zero
  std::uint32_t login_password = 0;
  bool enabled = true;
  bool powered = true;
};

class FingerprintDevice : public Terminal {
 public:
  // Throws std::invalid_argument for machine number 0.
  FingerprintDevice(std::uint8_t machine, Profile profile);

  std::uint8_t machine() const override { return machine_; }
  const Profile& profile() const { return profile_; }
  FingerprintFaults& faults() override { return faults_; }

  DeviceState snapshot() const;
  bool powered() const override;
  template <typename Change>
  void modify(Change&& change) {
    std::lock_guard lock(mutex_);
    change(state_);
  }

  DateTime clock_now() const;
  void set_clock(const DateTime& t);
  // Fill helpers (deterministic, see records.h); appended to what is kept.
  void fill(std::size_t records, std::size_t enrolments);
  void add_general(const GeneralRecord& r);
  void add_management(const ManagementRecord& r);
  void put_enrolment(const EnrolmentKey& key, Enrolment e);
  // 0xB4's answer for counter `index` (faults included); nothing for an unknown index.
  std::optional<std::uint32_t> counter(std::uint32_t index) const;

  // Carries out one packet addressed to this terminal (faults aside: the
  // line applies them). Silent while powered off; a wake-up powers on.
  Handled handle(const Packet& packet) override;

  // Over TCP the terminal wants the login 0x80 first.
  bool needs_login() const override { return true; }
  PacketParser::CarriesData carries_data() const override;

 private:
  Bytes read_block(const Packet& packet);
  Bytes write_block(const Packet& packet);

  const std::uint8_t machine_;
  const Profile profile_;
  FingerprintFaults faults_;
  mutable std::mutex mutex_;
  DeviceState state_;
  BlockTransfers transfers_;
};

}  // namespace velsim::fingerprint
