// Data areas: what read commands read and what write commands write, each
// a whole area that travels block by block.
#include <algorithm>
#include <array>

#include "sim/fingerprint/device_commands.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

namespace {

using ReadResult = std::optional<Bytes>;
using SizeResult = std::optional<std::size_t>;
using CommitResult = std::optional<std::uint32_t>;

// Records as bytes, then `extra` all-zero records (the count fault).
template <typename Record>
Bytes log_area(const std::vector<Record>& records, std::size_t from, std::uint32_t extra) {
  Bytes area;
  for (std::size_t i = from; i < records.size(); ++i) append(area, record_bytes(records[i]));
  // The count fault pads the area: with extra = 2, two records' worth of zero bytes follow the
  // real ones.
  area.resize(area.size() + std::size_t{extra} * wire::kLogRecordSize, 0);
  return area;
}

// The "new" reads start at the index the state keeps as already read (management_read); nothing
// here advances it.
ReadResult new_management(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  return log_area(c.state.management, c.state.management_read, c.count_above);
}
ReadResult new_general(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  return log_area(c.state.general, c.state.general_read, c.count_above);
}
ReadResult all_management(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  return log_area(c.state.management, 0, c.count_above);
}
ReadResult all_general(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  return log_area(c.state.general, 0, c.count_above);
}

// In key order; the count fault adds to three counters, so as many zero
// records times three.
ReadResult user_list(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  Bytes area;
  for (const auto& [key, e] : c.state.enrolments) append(area, user_record_bytes(key, e));
  // With count_above = 1 and two enrolments, the area holds two user records and then three zero
  // records.
  area.resize(area.size() + std::size_t{c.count_above} * 3 * wire::kUserRecordSize, 0);
  return area;
}

ReadResult enrolment(const CommandContext& c, std::uint32_t param, std::uint32_t& why) {
  const auto found = c.state.enrolments.find(key_of_param(param));
  // An unknown key refuses the read with kNoSuchData through `why`; otherwise the stored enrolment
  // block is returned as it is.
  if (found == c.state.enrolments.end()) {
    why = wire::kNoSuchData;
    return std::nullopt;
  }
  return found->second.block;
}

ReadResult clock(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  const auto t = clock_at(c.local_now, c.state.clock_offset);
  // Seven bytes: year high then low, month, day, hour, minute, weekday. The clock reads local time
  // shifted by the stored offset.
  return Bytes{static_cast<std::uint8_t>(t.year >> 8), static_cast<std::uint8_t>(t.year),
               static_cast<std::uint8_t>(t.month),     static_cast<std::uint8_t>(t.day),
               static_cast<std::uint8_t>(t.hour),      static_cast<std::uint8_t>(t.minute),
               static_cast<std::uint8_t>(t.weekday)};
}

ReadResult product(const CommandContext& c, std::uint32_t, std::uint32_t&) { return product_block_of(c.state); }

ReadResult bells(const CommandContext& c, std::uint32_t, std::uint32_t&) { return c.state.bells; }

bool wide_names(const CommandContext& c) { return c.profile.kind == 101; }

std::size_t name_image_size(const CommandContext& c) {
  // Kind 101 keeps only the image here, 4 bytes short of kWideNameSize; name() puts the 4-byte
  // header back in front.
  return wide_names(c) ? wire::kWideNameSize - 4 : wire::kNameReadSize;
}

// Parameter (enrolment machine << 16) | enrolment number. Kind 101: the
// 4-byte header (1, machine, number) and the 216-byte image; the others:
// the 170-byte image. A name never written reads as zeros.
ReadResult name(const CommandContext& c, std::uint32_t param, std::uint32_t&) {
  const auto machine = static_cast<std::uint8_t>(param >> 16);
  const auto number = static_cast<std::uint16_t>(param);
  const auto found = c.state.names.find({machine, number});
  // The stored image is cut or zero-padded to the read size, so an image written at one size reads
  // back at the profile's size.
  Bytes image = found == c.state.names.end() ? Bytes(name_image_size(c), 0) : found->second;
  image.resize(name_image_size(c), 0);
  if (!wide_names(c)) return image;
  // The number goes low byte first: machine 2, number 0x0103 gives the header 01 02 03 01.
  Bytes block{1, machine, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)};
  append(block, image);
  return block;
}

ReadResult company(const CommandContext& c, std::uint32_t, std::uint32_t&) { return c.state.company; }

SizeResult fixed_size(std::size_t size) { return size; }

// Store codes 0-2 and 20: a template; 10 and 11: a password or card block.
SizeResult enrolment_size(const CommandContext&, std::uint32_t code, std::uint32_t& why) {
  // Code 20 takes kTemplateSize bytes; an unknown code such as 5 is refused with kBadArgument
  // before any block is stored.
  if (code <= 2 || code == wire::kTemplateBatchCode) return wire::kTemplateSize;
  if (code == wire::kPasswordBackup || code == wire::kCardBackup) return wire::kCredentialSize;
  why = wire::kBadArgument;
  return std::nullopt;
}

CommitResult pending_enrolment(CommandContext& c, std::uint32_t code, const Bytes& area) {
  // Stores the whole written area under its store code as pending; no refusal status is returned.
  c.state.pending.emplace(static_cast<std::uint8_t>(code), area);
  return std::nullopt;
}

CommitResult set_clock(CommandContext& c, std::uint32_t, const Bytes& area) {
  // Seconds are not carried and read as 0. An invalid date is refused and leaves the offset as it
  // was.
  const DateTime t{area[0] << 8 | area[1], area[2], area[3], area[4], area[5], 0, area[6]};
  if (!is_valid(t)) return wire::kBadArgument;
  // Only an offset from local time is kept, so the set clock goes on running with local time.
  c.state.clock_offset = offset_between(c.local_now, t);
  return std::nullopt;
}

CommitResult set_bells(CommandContext& c, std::uint32_t, const Bytes& area) {
  c.state.bells = area;
  return std::nullopt;
}

SizeResult name_write_size(const CommandContext& c, std::uint32_t, std::uint32_t&) {
  return wide_names(c) ? wire::kWideNameSize : wire::kNameWriteSize;
}

// Byte 1 the enrolment machine, bytes 2-3 the enrolment number, the image after.
CommitResult set_name(CommandContext& c, std::uint32_t, const Bytes& area) {
  // The map key is (machine, number), so a later write replaces an earlier name; byte 0 is not
  // looked at, and the image is everything from byte 4.
  c.state.names[{area[1], le16(area, 2)}] = Bytes(area.begin() + 4, area.end());
  return std::nullopt;
}

CommitResult set_company(CommandContext& c, std::uint32_t, const Bytes& area) {
  c.state.company = area;
  return std::nullopt;
}

template <std::size_t kSize>
SizeResult sized(const CommandContext&, std::uint32_t, std::uint32_t&) {
  return fixed_size(kSize);
}

// One row per command code: reads fill the third slot, writes the size and commit slots.
// find_area_command returns the first row whose code matches.
constexpr std::array kAreaCommands = {
    AreaCommand{wire::kReadEnrolment, "read enrolment", enrolment, nullptr, nullptr},
    AreaCommand{wire::kReadUserList, "read user list", user_list, nullptr, nullptr},
    AreaCommand{wire::kReadNewManagement, "read new management", new_management, nullptr, nullptr},
    AreaCommand{wire::kReadNewGeneral, "read new general", new_general, nullptr, nullptr},
    AreaCommand{wire::kReadAllManagement, "read all management", all_management, nullptr, nullptr},
    AreaCommand{wire::kReadAllGeneral, "read all general", all_general, nullptr, nullptr},
    AreaCommand{wire::kReadClock, "read clock", clock, nullptr, nullptr},
    AreaCommand{wire::kReadProduct, "read product block", product, nullptr, nullptr},
    AreaCommand{wire::kReadBells, "read bells", bells, nullptr, nullptr},
    AreaCommand{wire::kReadName, "read name", name, nullptr, nullptr},
    AreaCommand{wire::kReadCompany, "read company", company, nullptr, nullptr},
    AreaCommand{wire::kWriteEnrolment, "write enrolment", nullptr, enrolment_size, pending_enrolment},
    AreaCommand{wire::kSetClock, "set clock", nullptr, sized<wire::kClockSize>, set_clock},
    AreaCommand{wire::kWriteBells, "write bells", nullptr, sized<wire::kBellSize>, set_bells},
    AreaCommand{wire::kWriteName, "write name", nullptr, name_write_size, set_name},
    AreaCommand{wire::kWriteCompany, "write company", nullptr, sized<wire::kCompanySize>, set_company},
};

void put_text(Bytes& block, std::size_t at, std::size_t field, const std::string& text, bool unterminated) {
  if (unterminated) {
    for (std::size_t i = 0; i < field; ++i)
      block[at + i] = static_cast<std::uint8_t>(text.empty() ? 'X' : text[i % text.size()]);
    return;
  }
  // Otherwise at most field - 1 bytes are copied, so the zero byte the block starts with stays as
  // the terminator.
  std::copy_n(text.begin(), std::min(text.size(), field - 1), block.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

const AreaCommand* find_area_command(std::uint8_t code) {
  const auto found =
      std::find_if(kAreaCommands.begin(), kAreaCommands.end(), [code](const AreaCommand& c) { return c.code == code; });
  // nullptr for a code that no row carries.
  return found == kAreaCommands.end() ? nullptr : &*found;
}

// Product text at 0 (field of 32 bytes), serial text at 32 (up to byte
// 192), the 24-bit backup number at 193. Unterminated: both fields filled
// to their ends with the text repeated.
Bytes product_block_of(const DeviceState& state) {
  Bytes block(wire::kProductSize, 0);
  // The serial offset serves as the product field's length.
  put_text(block, wire::kProductCodeText, wire::kSerialText, state.product_text, state.product_unterminated);
  // The serial field ends where the backup number starts.
  put_text(block, wire::kSerialText, wire::kBackupNumberAt - wire::kSerialText, state.serial_text,
           state.product_unterminated);
  // The backup number is little-endian in three bytes: 0x012345 gives 45 23 01, and bits above 24
  // are dropped.
  block[193] = static_cast<std::uint8_t>(state.backup_number);
  block[194] = static_cast<std::uint8_t>(state.backup_number >> 8);
  block[195] = static_cast<std::uint8_t>(state.backup_number >> 16);
  return block;
}

}  // namespace velsim::fingerprint
