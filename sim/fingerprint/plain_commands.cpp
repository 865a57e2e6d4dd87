// Plain commands: a parameter in, an acknowledgement and a value out.
#include <algorithm>
#include <array>
#include <ctime>
#include <set>

#include "sim/fingerprint/device_commands.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

namespace {

// Every handler answers through these two: accepted with a value, or refused with a reason code as
// the value.
constexpr CommandResult ok(std::uint32_t value = 0) { return {wire::kAccepted, value}; }
constexpr CommandResult no(std::uint32_t value) { return {wire::kRefused, value}; }

// Backups 0 to 2 are template slots; the password and card backups are the only others a key may
// name.
bool valid_backup(std::uint8_t backup) {
  return backup <= 2 || backup == wire::kPasswordBackup || backup == wire::kCardBackup;
}

CommandResult product_code(CommandContext& c, std::uint32_t) {
  // Product code fills the high half and version the low: code 0x0012 with version 3 gives
  // 0x00120003.
  return ok(std::uint32_t{c.profile.product_code} << 16 | c.profile.version);
}

CommandResult login(CommandContext& c, std::uint32_t password) {
  // Only compares the password; no state is changed here.
  return password == c.state.login_password ? ok() : no(wire::kWrongPassword);
}

CommandResult enable_device(CommandContext& c, std::uint32_t flag) {
  // Only 0 and 1 are taken; anything larger is refused and leaves the state as it was.
  if (flag > 1) return no(wire::kBadArgument);
  c.state.enabled = flag == 1;
  return ok();
}

CommandResult power_off(CommandContext& c, std::uint32_t) {
  c.state.powered = false;
  return ok();
}

CommandResult store_enrolment(CommandContext& c, std::uint32_t code) {
  auto& pending = c.state.pending;
  // A store must follow an upload that left a pending block under the same code; without one, or
  // on a second store, there is nothing to keep.
  if (!pending || pending->first != code) return no(wire::kNoSuchData);
  // Kind 101 refuses the template batch code even when a matching block waits.
  if (code == wire::kTemplateBatchCode && c.profile.kind == 101) return no(wire::kBadArgument);
  const auto& block = pending->second;
  Enrolment e;
  e.block = block;
  e.privilege = block[1];
  // The key comes from the block itself: number from bytes 4-5, machine from byte 2, and the
  // backup first from the code's low byte.
  EnrolmentKey key{le16(block, 4), block[2], static_cast<std::uint8_t>(code)};
  // A template-sized block names its own backup in byte 3, which must be a template slot 0-2; a
  // refusal here keeps the pending block.
  if (block.size() == wire::kTemplateSize) {
    if (block[3] > 2) return no(wire::kBadArgument);
    key.backup = block[3];
  }
  // An enrolment already under the same key is replaced, not refused.
  c.state.enrolments[key] = std::move(e);
  pending.reset();
  return ok();
}

template <bool kEnable>
CommandResult enable_enrolment(CommandContext& c, std::uint32_t param) {
  // The parameter reads as number in bits 0-15, machine 16-23 and backup 24-31, with no check of
  // the backup value.
  const auto found = c.state.enrolments.find(key_of_param(param));
  if (found == c.state.enrolments.end()) return no(wire::kNoSuchData);
  found->second.enabled = kEnable;
  return ok();
}

CommandResult delete_enrolment(CommandContext& c, std::uint32_t param) {
  const auto key = key_of_param(param);
  // An impossible backup is refused before the lookup, so it reports a bad argument rather than
  // missing data.
  if (!valid_backup(key.backup)) return no(wire::kBadArgument);
  return c.state.enrolments.erase(key) ? ok() : no(wire::kNoSuchData);
}

// Number bits 0-15, machine 16-23, backup 24-27, privilege 28-31.
CommandResult modify_privilege(CommandContext& c, std::uint32_t param) {
  // Only four bits hold the backup here, so a key whose backup is above 15 can never be found by
  // this command.
  const EnrolmentKey key{static_cast<std::uint16_t>(param), static_cast<std::uint8_t>(param >> 16),
                         static_cast<std::uint8_t>(param >> 24 & 0xF)};
  const auto found = c.state.enrolments.find(key);
  if (found == c.state.enrolments.end()) return no(wire::kNoSuchData);
  const auto privilege = static_cast<std::uint8_t>(param >> 28);
  found->second.privilege = privilege;
  // The block's byte 1 holds the privilege too, so both are set to keep them in step.
  found->second.block[1] = privilege;
  return ok();
}

CommandResult mark_read(CommandContext& c, std::uint32_t which) {
  if (which == 1) {
    // Moving the read mark to the current size makes counter 5 or 6 read zero, before the count
    // fault, until new records arrive.
    c.state.management_read = c.state.management.size();
  } else if (which == 2) {
    c.state.general_read = c.state.general.size();
  } else {
    return no(wire::kBadArgument);
  }
  return ok();
}

CommandResult erase_management(CommandContext& c, std::uint32_t) {
  c.state.management.clear();
  // Resetting the mark along with the log keeps it no larger than the size, which counters 5 and 6
  // subtract it from.
  c.state.management_read = 0;
  return ok();
}

CommandResult erase_general(CommandContext& c, std::uint32_t) {
  c.state.general.clear();
  c.state.general_read = 0;
  return ok();
}

CommandResult read_setting(CommandContext& c, std::uint32_t index) {
  // Indices run from 1 to kSettingCount and are used directly, so slot 0 is never read or written.
  if (index < 1 || index > kSettingCount) return no(wire::kBadArgument);
  return ok(c.state.settings[index]);
}

// ((index & 0xFF) << 16) | (value & 0xFFFF)
CommandResult write_setting(CommandContext& c, std::uint32_t param) {
  // Parameter 0x00030064 writes 100 to setting 3; bits above 23 are ignored and the value keeps
  // only its low 16 bits.
  const auto index = param >> 16 & 0xFF;
  if (index < 1 || index > kSettingCount) return no(wire::kBadArgument);
  c.state.settings[index] = static_cast<std::uint16_t>(param);
  return ok();
}

CommandResult read_counter(CommandContext& c, std::uint32_t index) {
  const auto value = status_counter(c.state, c.profile, c.count_above, index);
  return value ? ok(*value) : no(wire::kBadArgument);
}

// 0: the logs; 1: the enrolments and their names.
CommandResult clear_data(CommandContext& c, std::uint32_t which) {
  // Clearing enrolments also drops any pending upload, so a later store cannot bring back a block
  // from before the clear.
  if (which == 0) {
    erase_management(c, 0);
    erase_general(c, 0);
  } else if (which == 1) {
    c.state.enrolments.clear();
    c.state.names.clear();
    c.state.pending.reset();
  } else {
    return no(wire::kBadArgument);
  }
  return ok();
}

CommandResult read_door(CommandContext& c, std::uint32_t) { return ok(c.state.door); }

CommandResult set_door(CommandContext& c, std::uint32_t value) {
  // Only the low 16 bits are kept, so read door answers at most 0xFFFF.
  c.state.door = value & 0xFFFF;
  return ok();
}

// Searched in order by code, so with two entries under one code the later one is unreachable.
constexpr std::array kPlainCommands = {
    PlainCommand{wire::kProductCode, "product code", product_code},
    PlainCommand{wire::kLogin, "login", login},
    PlainCommand{wire::kEnableDevice, "enable device", enable_device},
    PlainCommand{wire::kPowerOff, "power off", power_off},
    PlainCommand{wire::kStoreEnrolment, "store enrolment", store_enrolment},
    PlainCommand{wire::kDeleteEnrolment, "delete enrolment", delete_enrolment},
    PlainCommand{wire::kEnableEnrolment, "enable enrolment", enable_enrolment<true>},
    PlainCommand{wire::kDisableEnrolment, "disable enrolment", enable_enrolment<false>},
    PlainCommand{wire::kModifyPrivilege, "modify privilege", modify_privilege},
    PlainCommand{wire::kMarkRead, "mark read", mark_read},
    PlainCommand{wire::kEraseManagement, "erase management log", erase_management},
    PlainCommand{wire::kEraseGeneral, "erase general log", erase_general},
    PlainCommand{wire::kReadSetting, "read setting", read_setting},
    PlainCommand{wire::kWriteSetting, "write setting", write_setting},
    PlainCommand{wire::kReadCounter, "read counter", read_counter},
    PlainCommand{wire::kClearData, "clear data", clear_data},
    PlainCommand{wire::kReadDoor, "read door", read_door},
    PlainCommand{wire::kSetDoor, "set door", set_door},
};

}  // namespace

// Unknown codes give null, which the caller has to handle.
const PlainCommand* find_plain_command(std::uint8_t code) {
  const auto found = std::find_if(kPlainCommands.begin(), kPlainCommands.end(),
                                  [code](const PlainCommand& c) { return c.code == code; });
  return found == kPlainCommands.end() ? nullptr : &*found;
}

// 1 users (distinct enrolment numbers and machines), 2 managers among them
// (privilege not 0), 3 templates, 4 passwords (and cards but on kind 202),
// 5/6 new management/general records, 7/8 all of them, 9 cards on kind 202
// (0 on the others). The count fault adds to 3-9.
std::optional<std::uint32_t> status_counter(const DeviceState& s, const Profile& profile,
                                            std::uint32_t count_above, std::uint32_t index) {
  // Kind 202 keeps cards in counter 9; the other kinds fold them into counter 4.
  const bool cards_apart = profile.kind == 202;
  // Users are counted by number and machine, so a template and a password of one person count
  // once, and a manager is anyone with a nonzero privilege on any of their enrolments.
  std::set<std::pair<std::uint16_t, std::uint8_t>> users;
  std::set<std::pair<std::uint16_t, std::uint8_t>> managers;
  std::uint32_t templates = 0;
  std::uint32_t passwords = 0;
  std::uint32_t cards = 0;
  for (const auto& [key, e] : s.enrolments) {
    users.insert({key.number, key.machine});
    if (e.privilege != 0) managers.insert({key.number, key.machine});
    // Example: enrolments (5, machine 1, backup 0), (5, 1, backup 1) and a password for 5 on
    // machine 1 give one user, two templates and one password.
    if (key.backup <= 2) ++templates;
    if (key.backup == wire::kPasswordBackup) ++passwords;
    if (key.backup == wire::kCardBackup) ++cards;
  }
  std::uint32_t value = 0;
  switch (index) {
    case 1:
      // Counters 1 and 2 return before the count fault is added.
      return static_cast<std::uint32_t>(users.size());
    case 2:
      return static_cast<std::uint32_t>(managers.size());
    case 3:
      value = templates;
      break;
    case 4:
      value = passwords + (cards_apart ? 0 : cards);
      break;
    case 5:
      // Relies on the read mark never exceeding the log size, as the mark and erase commands keep
      // it.
      value = static_cast<std::uint32_t>(s.management.size() - s.management_read);
      break;
    case 6:
      value = static_cast<std::uint32_t>(s.general.size() - s.general_read);
      break;
    case 7:
      value = static_cast<std::uint32_t>(s.management.size());
      break;
    case 8:
      value = static_cast<std::uint32_t>(s.general.size());
      break;
    case 9:
      value = cards_apart ? cards : 0;
      break;
    default:
      return std::nullopt;
  }
  // With a count fault of 3, counter 3 in the example above answers 5.
  return value + count_above;
}

DateTime local_time_now() {
  // localtime_r counts years from 1900 and months from 0; the result converts them to calendar
  // years and months from 1.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
}

namespace {

std::int64_t seconds_of(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // timegm reads the fields as UTC, so two local times differ by their plain wall-clock gap with
  // no daylight-saving shift; the weekday is ignored.
  return static_cast<std::int64_t>(::timegm(&tm));
}

}  // namespace

// The clock a terminal shows is the host's local time advanced by its stored offset.
DateTime clock_at(const DateTime& local_now, std::chrono::seconds offset) { return advanced(local_now, offset); }

std::chrono::seconds offset_between(const DateTime& from, const DateTime& to) {
  // From 08:00 to 09:30 on the same day gives 5400 seconds; an earlier target gives a negative
  // offset.
  return std::chrono::seconds(seconds_of(to) - seconds_of(from));
}

}  // namespace velsim::fingerprint
