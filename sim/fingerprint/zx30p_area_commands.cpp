// ZX30P data areas: what read commands read and what write commands write,
// each a whole area that travels block by block.
#include <algorithm>
#include <array>

#include "sim/fingerprint/zx30p_commands.h"

namespace velsim::fingerprint::zx30p {

namespace {

namespace w = zx30p_wire;

using ReadResult = std::optional<Bytes>;
using SizeResult = std::optional<std::size_t>;
using CommitResult = std::optional<std::uint32_t>;

// Records in the kind's layout, then `extra` all-zero records (the count fault).
template <typename Record>
Bytes log_area(int kind, const std::vector<Record>& records, std::size_t from, std::uint32_t extra) {
  // Appends the records from index `from` onward in the kind's layout, then appends `extra`
  // zero-filled records of record_size(kind). For example, with 5 records, from 2 and extra 1, the
  // area holds 3 real records and 1 zero record.
  Bytes area;
  for (std::size_t i = from; i < records.size(); ++i) append(area, record_bytes(kind, records[i]));
  area.resize(area.size() + std::size_t{extra} * record_size(kind), 0);
  return area;
}

// Starts at management_read, so only unread records go out. Reading does not move that index.
ReadResult new_management(const Context& c, const Packet&, std::uint32_t&) {
  return log_area(c.kind, c.state.management, c.state.management_read, c.count_above);
}
ReadResult new_general(const Context& c, const Packet&, std::uint32_t&) {
  return log_area(c.kind, c.state.general, c.state.general_read, c.count_above);
}
// Always starts at 0, so records already marked read go out again.
ReadResult all_management(const Context& c, const Packet&, std::uint32_t&) {
  return log_area(c.kind, c.state.management, 0, c.count_above);
}
ReadResult all_general(const Context& c, const Packet&, std::uint32_t&) {
  return log_area(c.kind, c.state.general, 0, c.count_above);
}

// In key order; the count fault adds to three counters, so as many zero
// records times three.
ReadResult user_list(const Context& c, const Packet&, std::uint32_t&) {
  // The count fault adds three zero records per unit. For example, count_above 2 gives 6 zero user
  // records after the real ones.
  Bytes area;
  for (const auto& [key, e] : c.state.enrolments) append(area, user_record_bytes(c.kind, key, e));
  area.resize(area.size() + std::size_t{c.count_above} * 3 * user_record_size(c.kind), 0);
  return area;
}

// When key_of yields nothing, `why` keeps the kBadArgument value that handle() preset.
ReadResult enrolment(const Context& c, const Packet& p, std::uint32_t& why) {
  const auto key = key_of(c.kind, p.param, p.option);
  if (!key) return std::nullopt;
  const auto found = c.state.enrolments.find(*key);
  // A valid key that has no stored enrolment is refused as kNoSuchData instead.
  if (found == c.state.enrolments.end()) {
    why = w::kNoSuchData;
    return std::nullopt;
  }
  return found->second.block;
}

ReadResult clock(const Context& c, const Packet&, std::uint32_t&) {
  // Seven bytes: the year high byte then low byte, then month, day, hour, minute and weekday.
  // Seconds are not sent. For example, 2024 is 0x07E8 and goes out as 07 E8.
  const auto t = clock_at(c.local_now, c.state.clock_offset);
  return Bytes{static_cast<std::uint8_t>(t.year >> 8), static_cast<std::uint8_t>(t.year),
               static_cast<std::uint8_t>(t.month),     static_cast<std::uint8_t>(t.day),
               static_cast<std::uint8_t>(t.hour),      static_cast<std::uint8_t>(t.minute),
               static_cast<std::uint8_t>(t.weekday)};
}

// One instantiation per stored area: it returns that member's bytes as they are held.
template <Bytes Zx30pState::*kArea>
ReadResult stored(const Context& c, const Packet&, std::uint32_t&) {
  return c.state.*kArea;
}

// Replaces the whole member with the received area. Returning nothing means the write is accepted.
template <Bytes Zx30pState::*kArea>
CommitResult store(Context& c, const Packet&, const Bytes& area) {
  c.state.*kArea = area;
  return std::nullopt;
}

// The size is fixed at compile time and is the same for every packet and kind.
template <std::size_t kSize>
SizeResult sized(const Context&, const Packet&, std::uint32_t&) {
  return kSize;
}

bool wide_names(int kind) { return kind <= 2; }

// Parameter: the enrolment number (the option's backup plays no part).
// Kinds 1-2: the 4-byte header (byte 0 = 1 when a name is present) and the
// 216-byte image; kinds 3-4: the 170-byte image alone. A name never written
// reads as zeros.
ReadResult name(const Context& c, const Packet& p, std::uint32_t&) {
  const auto found = c.state.names.find(p.param);
  if (!wide_names(c.kind)) {
    // Narrow kinds store the written block with its header, so a read drops the first kNameHeader
    // bytes.
    if (found == c.state.names.end()) return Bytes(w::kNameImageSize, 0);
    return Bytes(found->second.begin() + w::kNameHeader, found->second.end());
  }
  if (found == c.state.names.end()) return Bytes(w::kWideNameSize, 0);
  auto block = found->second;
  // The header's presence byte is folded to 0 or 1. For example, a name written with byte 0 set to
  // 5 reads back with 1.
  block[0] = block[0] != 0 ? 1 : 0;
  return block;
}

SizeResult name_size(const Context& c, const Packet&, std::uint32_t&) {
  return wide_names(c.kind) ? w::kWideNameSize : w::kNameWriteSize;
}

// Kept as sent, header included: byte 0 = 0 says "no name".
CommitResult set_name(Context& c, const Packet& p, const Bytes& area) {
  // A later write for the same enrolment number overwrites the earlier block.
  c.state.names[p.param] = area;
  return std::nullopt;
}

// Store codes 0-2 and 20: a template of the kind's size; 10 and 11: a
// password or card block. Kind 1 has no cards and no code 20.
SizeResult enrolment_size(const Context& c, const Packet& p, std::uint32_t&) {
  // Store code 20, or code 11 on kind 1, falls through to nothing. The write is then refused with
  // the kBadArgument value that handle() preset.
  const auto code = p.param;
  if (code <= 2 || (code == w::kTemplateBatchCode && c.kind != 1)) return template_size(c.kind);
  if (code == w::kPasswordBackup || (code == w::kCardBackup && c.kind != 1)) return w::kCredentialSize;
  return std::nullopt;
}

CommitResult pending_enrolment(Context& c, const Packet& p, const Bytes& area) {
  // Emplacing into the optional discards any block still pending from an earlier 0x98.
  c.state.pending.emplace(static_cast<std::uint8_t>(p.param), area);
  return std::nullopt;
}

CommitResult set_clock(Context& c, const Packet&, const Bytes& area) {
  // The area bytes come in the same order that clock() sends them, with 0 in the field between
  // minute and weekday.
  const DateTime t{area[0] << 8 | area[1], area[2], area[3], area[4], area[5], 0, area[6]};
  // An impossible date is refused, and the clock offset is left unchanged.
  if (!is_valid(t)) return w::kBadArgument;
  // Keeping an offset from the computer's time, and not a fixed time, lets the terminal's clock
  // keep running.
  c.state.clock_offset = offset_between(c.local_now, t);
  return std::nullopt;
}

// Read entries fill only `read`; write entries fill `size` and `commit`. handle() chooses the path
// by whether `read` is set.
constexpr std::array kAreaCommands = {
    AreaCommand{w::kReadEnrolment, "read enrolment", enrolment, nullptr, nullptr},
    AreaCommand{w::kReadUserList, "read user list", user_list, nullptr, nullptr},
    AreaCommand{w::kReadNewManagement, "read new management", new_management, nullptr, nullptr},
    AreaCommand{w::kReadNewGeneral, "read new general", new_general, nullptr, nullptr},
    AreaCommand{w::kReadAllManagement, "read all management", all_management, nullptr, nullptr},
    AreaCommand{w::kReadAllGeneral, "read all general", all_general, nullptr, nullptr},
    AreaCommand{w::kReadClock, "read clock", clock, nullptr, nullptr},
    AreaCommand{w::kReadProduct, "read product block", stored<&Zx30pState::product>, nullptr, nullptr},
    AreaCommand{w::kReadBells, "read bells", stored<&Zx30pState::bells>, nullptr, nullptr},
    AreaCommand{w::kReadAdjustment, "read adjustment", stored<&Zx30pState::adjustment>, nullptr, nullptr},
    AreaCommand{w::kReadLockControl, "read lock control", stored<&Zx30pState::lock_control>, nullptr, nullptr},
    AreaCommand{w::kReadName, "read name", name, nullptr, nullptr},
    AreaCommand{w::kWriteEnrolment, "write enrolment", nullptr, enrolment_size, pending_enrolment},
    AreaCommand{w::kSetClock, "set clock", nullptr, sized<w::kClockSize>, set_clock},
    AreaCommand{w::kWriteProduct, "write product block", nullptr, sized<w::kProductSize>,
                store<&Zx30pState::product>},
    AreaCommand{w::kWriteBells, "write bells", nullptr, sized<w::kBellSize>, store<&Zx30pState::bells>},
    AreaCommand{w::kWriteAdjustment, "write adjustment", nullptr, sized<w::kAdjustmentSize>,
                store<&Zx30pState::adjustment>},
    AreaCommand{w::kWriteLockControl, "write lock control", nullptr, sized<w::kLockControlSize>,
                store<&Zx30pState::lock_control>},
    AreaCommand{w::kWriteName, "write name", nullptr, name_size, set_name},
};

}  // namespace

// Searches the table in order, and the first entry with the code wins. A code not found yields
// nullptr, so handle() goes on to the plain table.
const AreaCommand* find_area_command(std::uint8_t code) {
  const auto found =
      std::find_if(kAreaCommands.begin(), kAreaCommands.end(), [code](const AreaCommand& c) { return c.code == code; });
  return found == kAreaCommands.end() ? nullptr : &*found;
}

}  // namespace velsim::fingerprint::zx30p
