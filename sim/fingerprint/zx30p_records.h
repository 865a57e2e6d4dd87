// What a ZX30P terminal keeps and how it travels, per DeviceKind: log
// records (16 bytes on kind 1, 20 on kinds 2-4), user list records (6 or 8
// bytes), enrolments and their blocks, and deterministic fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim::fingerprint::zx30p {

// Kind 1's time: minute bits 0-5, hour 6-10, day 11-15, month 16-19, year 20-31.
std::uint32_t old_packed_time(const DateTime& t);
// Kinds 2-4: year bits 0-11, month 12-15, day 16-20, hour 21-25, minute 26-31.
std::uint32_t new_packed_time(const DateTime& t);

struct GeneralRecord {
  std::uint8_t flag = 1;
  std::uint8_t verify_mode = 1;
  std::uint8_t inout_mode = 0;
  std::uint32_t number = 0;
  DateTime time;
  friend bool operator==(const GeneralRecord&, const GeneralRecord&) = default;
};

struct ManagementRecord {
  std::uint8_t flag = 1;
  std::uint8_t manipulation = 0;
  std::uint8_t backup = 0;
  std::uint32_t manager = 0;
  std::uint32_t user = 0;
  DateTime time;
  friend bool operator==(const ManagementRecord&, const ManagementRecord&) = default;
};

// Kind 1 (16 bytes): 0 flag, 1 verify mode / manipulation, 2 in/out mode,
// 7 backup, 8-9 number / manager, 10-11 managed user, 12-15 old packing.
// Kinds 2-4 (20 bytes): 0 flag, 1 verify mode / manipulation, 2 in/out
// mode, 7 backup, 8-11 number / manager, 12-15 managed user, 16-19 new packing.
std::size_t record_size(int kind);
Bytes record_bytes(int kind, const GeneralRecord& r);
Bytes record_bytes(int kind, const ManagementRecord& r);

// Enrolments are keyed by (enrolment number, backup): backups 0-9
// templates, 10 password, 11 card.
struct EnrolmentKey {
  std::uint32_t number = 0;
  std::uint8_t backup = 0;
  friend auto operator<=>(const EnrolmentKey&, const EnrolmentKey&) = default;
};

struct Enrolment {
  Bytes block;  // as it travels
  std::uint8_t privilege = 0;
  bool enabled = true;
};

bool is_template_backup(std::uint8_t backup);
std::size_t template_size(int kind);

// The user key of 0x91 and 0x93-0x95: kind 1 the number in bits 0-15, the
// value 1 in bits 16-23, the backup in bits 24-31; kinds 2-4 the 32-bit
// number, the backup in the packet's option byte. Nothing for kind 1's
// bits 16-23 other than 1.
std::optional<EnrolmentKey> key_of(int kind, std::uint32_t param, std::uint8_t option);

// Where an enrolment block says whose it is: byte 1 privilege, byte 3
// backup (templates); kind 1 byte 2 = 1 and the number in bytes 4-5, the
// others bytes 4-7.
void put_owner(int kind, Bytes& block, const EnrolmentKey& key, std::uint8_t privilege);
EnrolmentKey owner_of(int kind, ByteView block);

// A template as the host sends it: byte i = host byte ^ (i & 0xFF) ^ mask,
// then the owner in clear. The same scrambling takes link bytes back.
Bytes template_block(int kind, ByteView host_bytes, const EnrolmentKey& key, std::uint8_t privilege);
Bytes scrambled(ByteView bytes);
// A 16-byte password or card block, not scrambled: byte 0 = 1, the owner
// (byte 3 zero: the store code says password or card) and the value in
// bytes 8-11.
Bytes credential_block(int kind, const EnrolmentKey& key, std::uint8_t privilege, std::uint32_t value);

// Kind 1: enabled, privilege, 0, backup, number (u16); the others the same
// with a 32-bit number.
std::size_t user_record_size(int kind);
Bytes user_record_bytes(int kind, const EnrolmentKey& key, const Enrolment& e);

// Deterministic fills: record i of n from 2024-01-01 08:00 one minute
// apart, numbers 1 + i % 50, verify modes 1-4 in turn, in/out modes 0-3 in
// turn; management records by manager 1 on user 2 + i % 50.
std::vector<GeneralRecord> generate_general(std::size_t n);
std::vector<ManagementRecord> generate_management(std::size_t n);
// Enrolments numbered 1..m: on kind 1 odd numbers a template (backup 0) and
// even numbers a password (backup 10) of 1000 + number; on kinds 2-4 every
// third (number % 3 == 0) a card (backup 11) of 5000 + number instead of a
// password. Privilege 1 for number 1, else 0.
struct FilledEnrolment {
  EnrolmentKey key;
  Enrolment enrolment;
};
std::vector<FilledEnrolment> generate_enrolments(int kind, std::size_t m);
// The host bytes of a filled template: (i * 7 + number) & 0xFF.
Bytes generated_template_host_bytes(int kind, std::uint32_t number);

}  // namespace velsim::fingerprint::zx30p
