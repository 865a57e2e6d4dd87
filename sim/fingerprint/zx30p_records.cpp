/*
 * Turns ZX30P log records, enrolment blocks and user list entries into the bytes the link carries,
 * per kind. Kind 1 uses 16-bit numbers and the old time packing, kinds 2-4 32-bit numbers and
 * packed_time. Both record sorts go through one frame builder. Enrolment blocks name their owner
 * through put_owner, which owner_of reads back, and templates are XOR-scrambled by scrambled,
 * which undoes itself. The generate_ functions build fixed, repeatable records and enrolments from
 * one start time to fill a simulated terminal.
 */
#include "sim/fingerprint/zx30p_records.h"

#include <chrono>
#include <optional>

#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/records.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace velsim::fingerprint::zx30p {

namespace w = zx30p_wire;

std::uint32_t old_packed_time(const DateTime& t) {
  // Each field is masked to its width before shifting, so an oversized value cannot spill into its
  // neighbour. For example, 2024-01-01 08:00 packs to 0x7E810A00.
  return (static_cast<std::uint32_t>(t.minute) & 0x3F) | (static_cast<std::uint32_t>(t.hour) & 0x1F) << 6 |
         (static_cast<std::uint32_t>(t.day) & 0x1F) << 11 | (static_cast<std::uint32_t>(t.month) & 0x0F) << 16 |
         (static_cast<std::uint32_t>(t.year) & 0xFFF) << 20;
}

std::uint32_t new_packed_time(const DateTime& t) { return packed_time(t); }

std::size_t record_size(int kind) { return kind == 1 ? w::kShortRecordSize : w::kLongRecordSize; }

namespace {

// Bytes 8-15 on kind 1 (u16 numbers, old packing), 8-19 on the others.
Bytes record_frame(int kind, std::uint8_t flag, std::uint8_t mode, std::uint8_t inout, std::uint8_t backup,
                   std::uint32_t first, std::uint32_t second, const DateTime& time) {
  // The buffer is zero-filled, so bytes 3-6 and any byte a layout leaves unused go out as 0.
  Bytes bytes(record_size(kind), 0);
  bytes[0] = flag;
  bytes[1] = mode;
  bytes[2] = inout;
  bytes[7] = backup;
  if (kind == 1) {
    // Kind 1 keeps only the low 16 bits. For example, number 70000 goes out as 4464.
    put_le16(bytes, 8, static_cast<std::uint16_t>(first));
    put_le16(bytes, 10, static_cast<std::uint16_t>(second));
    put_le32(bytes, 12, old_packed_time(time));
  } else {
    put_le32(bytes, 8, first);
    put_le32(bytes, 12, second);
    put_le32(bytes, 16, new_packed_time(time));
  }
  return bytes;
}

}  // namespace

Bytes record_bytes(int kind, const GeneralRecord& r) {
  // A general record has no backup and no second number, so both bytes stay 0.
  return record_frame(kind, r.flag, r.verify_mode, r.inout_mode, 0, r.number, 0, r.time);
}

Bytes record_bytes(int kind, const ManagementRecord& r) {
  // A management record puts its manipulation in the verify-mode byte, leaves byte 2 at 0, and
  // sends manager and user as the two numbers.
  return record_frame(kind, r.flag, r.manipulation, 0, r.backup, r.manager, r.user, r.time);
}

bool is_template_backup(std::uint8_t backup) { return backup < w::kPasswordBackup; }

std::size_t template_size(int kind) { return kind == 4 ? w::kLargeTemplateSize : w::kTemplateSize; }

std::optional<EnrolmentKey> key_of(int kind, std::uint32_t param, std::uint8_t option) {
  if (kind != 1) return EnrolmentKey{param, option};
  // The option is ignored on kind 1. For example, 0x03010007 gives number 7 with backup 3, while
  // 0x03020007 gives nothing.
  if ((param >> 16 & 0xFF) != 1) return std::nullopt;
  return EnrolmentKey{param & 0xFFFF, static_cast<std::uint8_t>(param >> 24)};
}

// Only bytes 1-5 (kind 1) or 1 and 3-7 are written, so the block must hold at least 8 bytes;
// template and credential blocks do.
void put_owner(int kind, Bytes& block, const EnrolmentKey& key, std::uint8_t privilege) {
  block[1] = privilege;
  block[3] = key.backup;
  if (kind == 1) {
    block[2] = 1;
    put_le16(block, 4, static_cast<std::uint16_t>(key.number));
  } else {
    put_le32(block, 4, key.number);
  }
}

EnrolmentKey owner_of(int kind, ByteView block) {
  // This reverses put_owner but does not check kind 1's byte 2.
  return {kind == 1 ? std::uint32_t{le16(block, 4)} : le32(block, 4), block[3]};
}

Bytes scrambled(ByteView bytes) {
  Bytes out(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // XOR with the low byte of the position and the mask; applying it twice gives the input back.
    // For example, byte 0x105 is XORed with 0x05 ^ 0x3C.
    out[i] = static_cast<std::uint8_t>(out[i] ^ (i & 0xFF) ^ w::kTemplateMask);
  }
  return out;
}

Bytes template_block(int kind, ByteView host_bytes, const EnrolmentKey& key, std::uint8_t privilege) {
  auto block = scrambled(host_bytes);
  // The host bytes are cut or zero-padded to the kind's size before the owner is written in clear
  // over bytes 1-7.
  block.resize(template_size(kind), 0);
  put_owner(kind, block, key, privilege);
  return block;
}

Bytes credential_block(int kind, const EnrolmentKey& key, std::uint8_t privilege, std::uint32_t value) {
  Bytes block(w::kCredentialSize, 0);
  put_owner(kind, block, key, privilege);
  block[0] = 1;
  // put_owner wrote the backup here, and it is zeroed again so that only the store code tells
  // password from card.
  block[3] = 0;  // kept under the store code, not named in the block
  put_le32(block, 8, value);
  return block;
}

std::size_t user_record_size(int kind) { return kind == 1 ? w::kShortUserSize : w::kLongUserSize; }

Bytes user_record_bytes(int kind, const EnrolmentKey& key, const Enrolment& e) {
  Bytes bytes(user_record_size(kind), 0);
  // Byte 2 stays 0 on every kind.
  bytes[0] = e.enabled ? 1 : 0;
  bytes[1] = e.privilege;
  bytes[3] = key.backup;
  if (kind == 1) {
    put_le16(bytes, 4, static_cast<std::uint16_t>(key.number));
  } else {
    put_le32(bytes, 4, key.number);
  }
  return bytes;
}

namespace {

DateTime minute_after_start(std::size_t i) {
  const DateTime start{2024, 1, 1, 8, 0, 0, 1};
  // Record i is i minutes after the fixed start, with advanced carrying into hours and days.
  return advanced(start, std::chrono::seconds(60 * static_cast<std::int64_t>(i)));
}

}  // namespace

std::vector<GeneralRecord> generate_general(std::size_t n) {
  std::vector<GeneralRecord> records;
  for (std::size_t i = 0; i < n; ++i) {
    // The verify mode runs 1-4 and the in/out mode 0-3 in turn, and the numbers repeat every 50
    // records.
    records.push_back({1, static_cast<std::uint8_t>(1 + i % 4), static_cast<std::uint8_t>(i % 4),
                       static_cast<std::uint32_t>(1 + i % 50), minute_after_start(i)});
  }
  return records;
}

std::vector<ManagementRecord> generate_management(std::size_t n) {
  std::vector<ManagementRecord> records;
  for (std::size_t i = 0; i < n; ++i) {
    // Manipulation cycles 0-5 and backup 0-2, by manager 1.
    records.push_back({1, static_cast<std::uint8_t>(i % 6), static_cast<std::uint8_t>(i % 3), 1,
                       static_cast<std::uint32_t>(2 + i % 50), minute_after_start(i)});
  }
  return records;
}

Bytes generated_template_host_bytes(int kind, std::uint32_t number) {
  Bytes bytes(template_size(kind));
  // For example, number 1 gives bytes 1, 8, 15 and so on, wrapping at 256.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + number) & 0xFF);
  return bytes;
}

std::vector<FilledEnrolment> generate_enrolments(int kind, std::size_t m) {
  std::vector<FilledEnrolment> filled;
  for (std::uint32_t number = 1; number <= m; ++number) {
    const std::uint8_t privilege = number == 1 ? 1 : 0;
    FilledEnrolment f;
    // The odd test comes first, so 3 and 9 are templates. For example, number 6 is a card of 5006
    // on kind 2 and a password of 1006 on kind 1.
    if (number % 2 == 1) {
      f.key = {number, 0};
      f.enrolment.block = template_block(kind, generated_template_host_bytes(kind, number), f.key, privilege);
    } else if (kind != 1 && number % 3 == 0) {
      f.key = {number, w::kCardBackup};
      f.enrolment.block = credential_block(kind, f.key, privilege, 5000 + number);
    } else {
      f.key = {number, w::kPasswordBackup};
      f.enrolment.block = credential_block(kind, f.key, privilege, 1000 + number);
    }
    // The enabled flag keeps its default of true.
    f.enrolment.privilege = privilege;
    filled.push_back(std::move(f));
  }
  return filled;
}

}  // namespace velsim::fingerprint::zx30p
