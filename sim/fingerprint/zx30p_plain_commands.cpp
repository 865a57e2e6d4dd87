// ZX30P plain commands: a packet in, an acknowledgement and a value out.
#include <algorithm>
#include <array>

#include "sim/fingerprint/wire.h"
#include "sim/fingerprint/zx30p_commands.h"

namespace velsim::fingerprint::zx30p {

namespace {

namespace w = zx30p_wire;

// Every handler answers through these two: an acceptance carrying a value, which is 0 when nothing
// is asked for, or a refusal carrying one of the zx30p_wire refusal values.
constexpr CommandResult ok(std::uint32_t value = 0) { return {wire::kAccepted, value}; }
constexpr CommandResult no(std::uint32_t value) { return {wire::kRefused, value}; }

// Store codes a kind takes: 0-2 and 10 everywhere, 11 and 20 on kinds 2-4.
bool store_code_known(int kind, std::uint32_t code) {
  if (code <= 2 || code == w::kPasswordBackup) return true;
  // Kind 1 refuses 11 and 20 here, so on kind 1 neither a card block nor a batch template can be
  // stored.
  return kind != 1 && (code == w::kCardBackup || code == w::kTemplateBatchCode);
}

CommandResult enable_device(Context& c, const Packet& p) {
  // Only 0 and 1 are taken: 0 disables the device and 1 enables it, and anything above is refused
  // without changing the state.
  if (p.param > 1) return no(w::kBadArgument);
  c.state.enabled = p.param == 1;
  return ok();
}

// Only the powered flag drops; enrolments, records and settings stay as they are.
CommandResult power_off(Context& c, const Packet&) {
  c.state.powered = false;
  return ok();
}

// The pending block becomes the enrolment its bytes name, kept as sent: a
// template under the backup of its byte 3, a password or card block (byte
// 3 zero) under its store code.
CommandResult store_enrolment(Context& c, const Packet& p) {
  // The code is checked before the pending block, so an unknown code is refused even when a block
  // is waiting.
  if (!store_code_known(c.kind, p.param)) return no(w::kBadArgument);
  auto& pending = c.state.pending;
  // The pending pair holds the store code given with the written block and the block itself. A
  // code that does not match leaves the block pending, so a second 0x92 with the right code can
  // still store it.
  if (!pending || pending->first != p.param) return no(w::kNoSuchData);
  const auto& block = pending->second;
  auto key = owner_of(c.kind, block);
  // Codes 0-2 and 20 carry templates; 10 and 11 carry password and card blocks.
  const bool is_template = p.param <= 2 || p.param == w::kTemplateBatchCode;
  // A credential block has byte 3 zero, so owner_of gives backup 0. For example, code 10 turns
  // that into key (number, 10).
  if (!is_template) key.backup = static_cast<std::uint8_t>(p.param);
  // A template naming backup 10 or above in byte 3 is dropped, unlike the mismatch above, so the
  // host must write it again.
  if (is_template && !is_template_backup(key.backup)) {
    pending.reset();
    return no(w::kBadArgument);
  }
  // The map's operator[] creates the enrolment or overwrites the block already stored under that
  // key.
  auto& e = c.state.enrolments[key];
  // Byte 1 sets the privilege only when it is 0 or 1. A larger byte keeps the earlier privilege,
  // or 0 for a new entry, while the block still holds the byte as sent.
  if (block[1] <= 1) e.privilege = block[1];
  e.block = block;
  e.enabled = true;
  pending.reset();
  return ok();
}

CommandResult delete_enrolment(Context& c, const Packet& p) {
  // On kind 1, key_of gives nothing unless param bits 16-23 are 1, and that is refused as a bad
  // argument.
  const auto key = key_of(c.kind, p.param, p.option);
  if (!key) return no(w::kBadArgument);
  // erase returns the number of entries removed, and 0 means no such enrolment.
  if (c.state.enrolments.erase(*key) == 0) return no(w::kNoSuchData);
  return ok();
}

// One template serves both 0x94 and 0x95. It flips only the enabled flag and leaves the block and
// privilege alone.
template <bool kEnable>
CommandResult enable_enrolment(Context& c, const Packet& p) {
  const auto key = key_of(c.kind, p.param, p.option);
  if (!key) return no(w::kBadArgument);
  const auto found = c.state.enrolments.find(*key);
  if (found == c.state.enrolments.end()) return no(w::kNoSuchData);
  found->second.enabled = kEnable;
  return ok();
}

// Kind 1: number bits 0-15, 1 in bits 16-23, backup 24-27, privilege 28-31;
// kinds 2-4: the number, option = privilege * 16 + backup.
CommandResult modify_privilege(Context& c, const Packet& p) {
  std::optional<EnrolmentKey> key;
  std::uint8_t privilege = 0;
  if (c.kind == 1) {
    // The mask drops the privilege nibble before key_of reads the backup from bits 24-31. For
    // example, 0x2A010005 gives number 5, backup 10 and privilege 2.
    key = key_of(1, p.param & 0x0FFFFFFF, 0);
    privilege = static_cast<std::uint8_t>(p.param >> 28);
  } else {
    // Kinds 2-4 always give a key. For example, option 0x21 gives backup 1 and privilege 2.
    key = EnrolmentKey{p.param, static_cast<std::uint8_t>(p.option & 0x0F)};
    privilege = static_cast<std::uint8_t>(p.option >> 4);
  }
  if (!key) return no(w::kBadArgument);
  const auto found = c.state.enrolments.find(*key);
  if (found == c.state.enrolments.end()) return no(w::kNoSuchData);
  found->second.privilege = privilege;
  // Byte 1 of the block is rewritten too, so a later read of the block shows the new privilege.
  // Any value 0-15 is taken here.
  found->second.block[1] = privilege;
  return ok();
}

CommandResult mark_read(Context& c, const Packet& p) {
  if (p.param == 1) {
    // The read mark moves to the current count, so the new-record counters read 0 until more
    // records arrive.
    c.state.management_read = c.state.management.size();
  } else if (p.param == 2) {
    c.state.general_read = c.state.general.size();
  } else {
    return no(w::kBadArgument);
  }
  return ok();
}

CommandResult online_start(Context& c, const Packet&) {
  c.state.online = true;
  return ok();
}

// Records queued but not yet pushed stay as ordinary records only.
CommandResult online_end(Context& c, const Packet&) {
  c.state.online = false;
  // Clearing the queue means a later 0xA9 does not push these records.
  c.state.push_queue.clear();
  return ok();
}

CommandResult read_setting(Context& c, const Packet& p) {
  // Settings are numbered 1-12 and stored by that number, so slot 0 is never read.
  if (p.param < 1 || p.param > w::kSettingCount) return no(w::kBadArgument);
  return ok(c.state.settings[p.param]);
}

CommandResult write_setting(Context& c, const Packet& p) {
  // Bits 24-31 are ignored. For example, 0x00090004 writes 4 to setting 9, whose range is 3-5,
  // while 0x00090006 is refused.
  const auto index = p.param >> 16 & 0xFF;
  const auto value = p.param & 0xFFFF;
  if (!setting_in_range(index, value)) return no(w::kBadArgument);
  c.state.settings[index] = static_cast<std::uint16_t>(value);
  return ok();
}

CommandResult read_counter(Context& c, const Packet& p) {
  const auto value = counter(c.state, c.kind, c.count_above, p.param);
  // An index counter does not know is refused as a bad argument.
  return value ? ok(*value) : no(w::kBadArgument);
}

// Steps 1, 2 and 3 in turn; the third clears enrolments, names and records.
// Step 1 always starts again; a step out of turn is refused and starts over.
CommandResult initialise(Context& c, const Packet& p) {
  // A parameter outside 1-3 is refused before the stage is looked at, so the stage stays as it
  // was.
  if (p.param < 1 || p.param > 3) return no(w::kBadArgument);
  const auto step = static_cast<int>(p.param);
  // For example, 1, 2, 3 passes; 1 then 3 is refused and drops the stage to 0, so the host must
  // start again from 1.
  if (step != 1 && c.state.initialise_stage != step - 1) {
    c.state.initialise_stage = 0;
    return no(w::kWrongStage);
  }
  c.state.initialise_stage = step;
  // Step 3 leaves settings, the own counters and the enabled, powered and on-line flags untouched.
  if (step == 3) {
    auto& s = c.state;
    s.enrolments.clear();
    s.names.clear();
    s.pending.reset();
    s.general.clear();
    s.management.clear();
    s.general_read = s.management_read = 0;
    s.push_queue.clear();
    // The stage returns to 0 so the next clear needs all three steps again.
    s.initialise_stage = 0;
  }
  return ok();
}

CommandResult reset_managers(Context& c, const Packet&) {
  // Every enrolment loses its privilege, in the map entry and in block byte 1 alike; the enabled
  // flags stay.
  for (auto& [key, e] : c.state.enrolments) {
    e.privilege = 0;
    e.block[1] = 0;
  }
  return ok();
}

// Each entry pairs a command code with its name and handler. find_plain_command searches these
// codes, and a code not listed gets nullptr.
constexpr std::array kPlainCommands = {
    PlainCommand{w::kEnableDevice, "enable device", enable_device},
    PlainCommand{w::kPowerOff, "power off", power_off},
    PlainCommand{w::kStoreEnrolment, "store enrolment", store_enrolment},
    PlainCommand{w::kDeleteEnrolment, "delete enrolment", delete_enrolment},
    PlainCommand{w::kEnableEnrolment, "enable enrolment", enable_enrolment<true>},
    PlainCommand{w::kDisableEnrolment, "disable enrolment", enable_enrolment<false>},
    PlainCommand{w::kModifyPrivilege, "modify privilege", modify_privilege},
    PlainCommand{w::kMarkRead, "mark read", mark_read},
    PlainCommand{w::kOnlineStart, "on-line start", online_start},
    PlainCommand{w::kOnlineEnd, "on-line end", online_end},
    PlainCommand{w::kReadSetting, "read setting", read_setting},
    PlainCommand{w::kWriteSetting, "write setting", write_setting},
    PlainCommand{w::kReadCounter, "read counter", read_counter},
    PlainCommand{w::kInitialise, "initialise", initialise},
    PlainCommand{w::kResetManagers, "reset managers", reset_managers},
};

// Both bounds are inclusive.
struct Range {
  std::uint16_t low;
  std::uint16_t high;
};
// The array is indexed directly by setting number, so entry 0 is a placeholder and there are
// kSettingCount + 1 entries.
constexpr std::array<Range, w::kSettingCount + 1> kSettingRanges = {{
    {0, 0},  // no index 0
    {1, 20},
    {1, 255},
    {0, 4},
    {0, 255},
    {0, 255},
    {0, 1500},
    {0, 255},
    {0, 255},
    {3, 5},
    {0, 2},
    {0, 1},
    {0, 1},
}};

}  // namespace

bool setting_in_range(std::uint32_t index, std::uint32_t value) {
  // The index is tested first, so kSettingRanges is never read outside its bounds. For example,
  // index 6 accepts 0-1500.
  return index >= 1 && index <= w::kSettingCount && value >= kSettingRanges[index].low &&
         value <= kSettingRanges[index].high;
}

const PlainCommand* find_plain_command(std::uint8_t code) {
  const auto found = std::find_if(kPlainCommands.begin(), kPlainCommands.end(),
                                  [code](const PlainCommand& c) { return c.code == code; });
  // The pointer is into the static table, so it stays valid for the whole run.
  return found == kPlainCommands.end() ? nullptr : &*found;
}

// Enrolments are tallied on every call by backup: below 10 is a template, 11 is a card, and
// anything else is a password. count_above is added to every counter except 1 and 2.
std::optional<std::uint32_t> counter(const Zx30pState& s, int kind, std::uint32_t count_above, std::uint32_t index) {
  std::uint32_t templates = 0, passwords = 0, cards = 0;
  for (const auto& [key, e] : s.enrolments) {
    if (is_template_backup(key.backup)) {
      ++templates;
    } else if (key.backup == w::kCardBackup) {
      ++cards;
    } else {
      ++passwords;
    }
  }
  // For example, take 3 templates, 2 passwords and 1 card with count_above 0. Kind 2 reports 3 on
  // counter 4 and 0 on counter 9; kind 3 reports 2 and 1.
  const bool cards_apart = kind >= 3;
  const auto n = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
  switch (index) {
    case 1: return s.own_counter_1;
    case 2: return s.own_counter_2;
    case w::kTemplateCount: return templates + count_above;
    case w::kPasswordCount: return passwords + (cards_apart ? 0 : cards) + count_above;
    // The new counts are everything past the read mark set by 0xA2, and initialise zeroes the
    // mark.
    case w::kNewManagementCount: return n(s.management.size() - s.management_read) + count_above;
    case w::kNewGeneralCount: return n(s.general.size() - s.general_read) + count_above;
    case w::kAllManagementCount: return n(s.management.size()) + count_above;
    case w::kAllGeneralCount: return n(s.general.size()) + count_above;
    case w::kCardCount: return (cards_apart ? cards : 0) + count_above;
    default: return std::nullopt;
  }
}

}  // namespace velsim::fingerprint::zx30p
