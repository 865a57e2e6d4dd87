/*
 * Turns terminal state into the byte layouts the wire carries and back: packed times, log records,
 * user records, scrambled template blocks, credential blocks, and the 32-bit parameter form of an
 * enrolment key. The generators build deterministic fill data, logs one minute apart and
 * alternating templates and passwords, which tests and fill tools can predict exactly.
 */
#include "sim/fingerprint/records.h"

#include <chrono>

#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

std::uint32_t packed_time(const DateTime& t) {
  // Year takes 12 bits, month 4 from bit 12, day 5 from 16, hour 5 from 21, minute 6 from 26;
  // seconds and weekday are dropped. Hour 8 and minute 30 contribute 0x01000000 and 0x78000000.
  return (static_cast<std::uint32_t>(t.year) & 0xFFF) | (static_cast<std::uint32_t>(t.month) & 0xF) << 12 |
         (static_cast<std::uint32_t>(t.day) & 0x1F) << 16 | (static_cast<std::uint32_t>(t.hour) & 0x1F) << 21 |
         (static_cast<std::uint32_t>(t.minute) & 0x3F) << 26;
}

DateTime unpacked_time(std::uint32_t packed) {
  DateTime t;
  t.year = static_cast<int>(packed & 0xFFF);
  t.month = static_cast<int>(packed >> 12 & 0xF);
  t.day = static_cast<int>(packed >> 16 & 0x1F);
  t.hour = static_cast<int>(packed >> 21 & 0x1F);
  t.minute = static_cast<int>(packed >> 26 & 0x3F);
  // Seconds are lost in packing, so they come back as 0; the weekday is not set here.
  t.second = 0;
  return t;
}

Bytes record_bytes(const GeneralRecord& r) {
  // Bytes 2-3 and 6-7 stay zero in a general record; the packed time sits at 12-15.
  Bytes b(wire::kLogRecordSize, 0);
  b[0] = r.flag;
  b[1] = static_cast<std::uint8_t>(r.verify_mode);
  b[4] = r.terminal;
  b[5] = r.enrol_machine;
  put_le16(b, 8, r.enrol_number);
  put_le32(b, 12, packed_time(r.time));
  return b;
}

Bytes record_bytes(const ManagementRecord& r) {
  Bytes b(wire::kLogRecordSize, 0);
  b[0] = r.flag;
  b[1] = static_cast<std::uint8_t>(r.manipulation);
  b[4] = r.terminal;
  b[5] = r.manager_machine;
  b[6] = r.user_machine;
  b[7] = r.backup;
  put_le16(b, 8, r.manager_number);
  put_le16(b, 10, r.user_number);
  put_le32(b, 12, packed_time(r.time));
  return b;
}

EnrolmentKey key_of_param(std::uint32_t param) {
  // Inverse of param_of_key: 0x0A010005 gives number 5, machine 1, backup 10.
  return {static_cast<std::uint16_t>(param), static_cast<std::uint8_t>(param >> 16),
          static_cast<std::uint8_t>(param >> 24)};
}

std::uint32_t param_of_key(const EnrolmentKey& key) {
  return std::uint32_t{key.number} | std::uint32_t{key.machine} << 16 | std::uint32_t{key.backup} << 24;
}

bool Enrolment::is_template() const { return block.size() == wire::kTemplateSize; }

// Only a credential carries a value, at bytes 8-11; templates and blocks too short for it give 0.
std::uint32_t Enrolment::value() const { return is_template() || block.size() < 12 ? 0 : le32(block, 8); }

Bytes scrambled(ByteView bytes) {
  Bytes out(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Each byte is XORed with its index's low byte and the mask, so applying scrambled twice gives
    // the bytes back.
    out[i] = static_cast<std::uint8_t>(out[i] ^ (i & 0xFF) ^ wire::kTemplateMask);
  }
  return out;
}

Bytes template_block(ByteView host_bytes, const EnrolmentKey& key, std::uint8_t privilege) {
  auto block = scrambled(host_bytes);
  // Host data shorter than a template is padded with zeros and longer data is cut, after
  // scrambling, so the header writes below land on scrambled bytes.
  block.resize(wire::kTemplateSize, 0);
  // A privilege above 1 leaves byte 1 as the scrambled host byte rather than clamping it as
  // credential_block does.
  if (privilege <= 1) block[1] = privilege;
  block[2] = key.machine;
  block[3] = key.backup;
  put_le16(block, 4, key.number);
  return block;
}

Bytes credential_block(const EnrolmentKey& key, std::uint8_t privilege, std::uint32_t value) {
  Bytes block(wire::kCredentialSize, 0);
  block[0] = 1;
  // Any privilege above 1 is stored as 0.
  block[1] = privilege <= 1 ? privilege : 0;
  block[2] = key.machine;
  put_le16(block, 4, key.number);
  put_le32(block, 8, value);
  return block;
}

Bytes user_record_bytes(const EnrolmentKey& key, const Enrolment& e) {
  Bytes b(wire::kUserRecordSize, 0);
  // Enabled flag and privilege come from the enrolment and the rest from the key; the stored block
  // is not consulted.
  b[0] = e.enabled ? 1 : 0;
  b[1] = e.privilege;
  b[2] = key.machine;
  b[3] = key.backup;
  put_le16(b, 4, key.number);
  return b;
}

namespace {

DateTime fill_time(std::size_t i) {
  // Record i is i minutes after one fixed start.
  return advanced(DateTime{2024, 1, 1, 8, 0, 0, 1}, std::chrono::minutes(static_cast<long>(i)));
}

}  // namespace

std::vector<GeneralRecord> generate_general(std::size_t n, std::uint8_t terminal) {
  std::vector<GeneralRecord> records;
  for (std::size_t i = 0; i < n; ++i) {
    GeneralRecord r;
    r.flag = 1;
    // Verify modes cycle 1, 2, 3 and numbers run 1 to 60000, then restart at 1.
    r.verify_mode = static_cast<std::int8_t>(1 + i % 3);
    r.terminal = terminal;
    r.enrol_machine = terminal;
    r.enrol_number = static_cast<std::uint16_t>(1 + i % 60000);
    r.time = fill_time(i);
    r.time.second = 0;
    records.push_back(r);
  }
  return records;
}

std::vector<ManagementRecord> generate_management(std::size_t n, std::uint8_t terminal) {
  std::vector<ManagementRecord> records;
  for (std::size_t i = 0; i < n; ++i) {
    ManagementRecord r;
    r.flag = 1;
    // Manipulations cycle 0 to 5 and backups 0 to 2; the manager is always number 1 and user
    // numbers start at 2.
    r.manipulation = static_cast<std::int8_t>(i % 6);
    r.terminal = terminal;
    r.manager_machine = terminal;
    r.user_machine = terminal;
    r.backup = static_cast<std::uint8_t>(i % 3);
    r.manager_number = 1;
    r.user_number = static_cast<std::uint16_t>(2 + i % 60000);
    r.time = fill_time(i);
    r.time.second = 0;
    records.push_back(r);
  }
  return records;
}

Bytes generated_template_host_bytes(std::uint16_t number) {
  Bytes bytes(wire::kTemplateSize);
  // Depends only on the number, so the same number always yields the same template.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + number) & 0xFF);
  return bytes;
}

std::vector<FilledEnrolment> generate_enrolments(std::size_t m, std::uint8_t machine) {
  std::vector<FilledEnrolment> made;
  // Numbers stop at 0xFFFF whatever m asks for, since a number is 16 bits.
  for (std::size_t i = 1; i <= m && i <= 0xFFFF; ++i) {
    const auto number = static_cast<std::uint16_t>(i);
    const std::uint8_t privilege = number == 1 ? 1 : 0;
    FilledEnrolment f;
    // Odd numbers get a template in backup 0, even ones a password whose value is 1000 plus the
    // number; only number 1 is privileged.
    if (number % 2 == 1) {
      f.key = {number, machine, 0};
      f.enrolment.block = template_block(generated_template_host_bytes(number), f.key, privilege);
    } else {
      f.key = {number, machine, wire::kPasswordBackup};
      f.enrolment.block = credential_block(f.key, privilege, 1000u + number);
    }
    f.enrolment.privilege = privilege;
    made.push_back(std::move(f));
  }
  return made;
}

}  // namespace velsim::fingerprint
