// What a fingerprint terminal keeps: log records, enrolments and their
// blocks as they travel, and deterministic fills for tests and termsim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim::fingerprint {

// Year in bits 0-11, month 12-15, day 16-20, hour 21-25, minute 26-31.
std::uint32_t packed_time(const DateTime& t);
DateTime unpacked_time(std::uint32_t packed);

// One 16-byte log record.
//   0 flag (1 or 2 valid), 1 verify mode / manipulation, 2-3 zero,
//   4 terminal's machine number, 5 enrolment machine (general) / manager's
//   machine (management), 6 acted-upon user's machine (management), 7 backup
//   (management), 8-9 enrolment number / manager's number, 10-11 acted-upon
//   user's number (management), 12-15 packed time.
struct GeneralRecord {
  std::uint8_t flag = 1;
  std::int8_t verify_mode = 1;
  std::uint8_t terminal = 1;
  std::uint8_t enrol_machine = 1;
  std::uint16_t enrol_number = 0;
  DateTime time;
  friend bool operator==(const GeneralRecord&, const GeneralRecord&) = default;
};

struct ManagementRecord {
  std::uint8_t flag = 1;
  std::int8_t manipulation = 0;
  std::uint8_t terminal = 1;
  std::uint8_t manager_machine = 1;
  std::uint8_t user_machine = 1;
  std::uint8_t backup = 0;
  std::uint16_t manager_number = 0;
  std::uint16_t user_number = 0;
  DateTime time;
  friend bool operator==(const ManagementRecord&, const ManagementRecord&) = default;
};

Bytes record_bytes(const GeneralRecord& r);
Bytes record_bytes(const ManagementRecord& r);

// Enrolments are keyed by (enrolment number, enrolment machine, backup).
struct EnrolmentKey {
  std::uint16_t number = 0;
  std::uint8_t machine = 1;
  std::uint8_t backup = 0;  // 0-2 templates, 10 password, 11 card
  friend auto operator<=>(const EnrolmentKey&, const EnrolmentKey&) = default;
};

// The user key of 0x91/0x93/0x94/0x95: number bits 0-15, machine 16-23, backup 24-31.
EnrolmentKey key_of_param(std::uint32_t param);
std::uint32_t param_of_key(const EnrolmentKey& key);

struct Enrolment {
  // The block as it travels: a template of 1,836 bytes (scrambled, bytes
  // 1-5 in clear) or a 16-byte password/card block.
  Bytes block;
  std::uint8_t privilege = 0;
  bool enabled = true;
  bool is_template() const;
  // Bytes 8-11 of a password/card block; 0 for a template.
  std::uint32_t value() const;
};

// Host bytes -> link bytes (byte i ^ (i & 0xFF) ^ mask) and back; the same
// operation both ways. Bytes 1-5 are left to the caller.
Bytes scrambled(ByteView bytes);

// A template as a host sends it: `host_bytes` (1,836) scrambled, then
// privilege (when 0 or 1), machine, backup and number in clear in bytes 1-5.
Bytes template_block(ByteView host_bytes, const EnrolmentKey& key, std::uint8_t privilege);
// A 16-byte password or card block.
Bytes credential_block(const EnrolmentKey& key, std::uint8_t privilege, std::uint32_t value);

// The 6-byte user list record: enabled, privilege, machine, backup, number.
Bytes user_record_bytes(const EnrolmentKey& key, const Enrolment& e);

// Deterministic fills: record i of n, starting on 2024-01-01 08:00 one
// minute apart, enrolment numbers 1..; `terminal` is the keeping terminal.
std::vector<GeneralRecord> generate_general(std::size_t n, std::uint8_t terminal);
std::vector<ManagementRecord> generate_management(std::size_t n, std::uint8_t terminal);
// Enrolments 1..m on `machine`: odd numbers a template (backup 0) whose host
// bytes are (i * 7 + number) & 0xFF, even numbers a password (backup 10)
// of 1000 + number; privilege 1 for number 1, else 0.
struct FilledEnrolment {
  EnrolmentKey key;
  Enrolment enrolment;
};
std::vector<FilledEnrolment> generate_enrolments(std::size_t m, std::uint8_t machine);
// The host bytes generate_enrolments() scrambled for a template.
Bytes generated_template_host_bytes(std::uint16_t number);

}  // namespace velsim::fingerprint
