/*
 * Renders a terminal's state as one JSON object by string concatenation, with one overload per
 * device family. Each overload takes a single snapshot up front, so every field comes from the
 * same moment. Logs are reported as totals plus new records, the total minus the snapshot's read
 * mark. The general family lists every enrolment through enrolment_json, while the zx30p family
 * reports only counts read from the device's counters and a tally of names present. Text values go
 * through json_quoted, and numbers are written bare.
 */
#include "sim/fingerprint/state_json.h"

#include "sim/core/json_text.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

namespace {

// Every number goes through a 64-bit unsigned parameter, so a std::uint8_t such as a machine
// number is written as digits rather than as a character.
std::string number(std::uint64_t n) { return std::to_string(n); }

std::string enrolment_json(const EnrolmentKey& key, const Enrolment& e) {
  // The kind follows the backup byte: 0-2 is a template, the password backup is a password, and
  // any other value is a card, so backup 11 gives "card".
  std::string kind = key.backup <= 2 ? "template" : key.backup == wire::kPasswordBackup ? "password" : "card";
  std::string text = "{\"number\": " + number(key.number) + ", \"machine\": " + number(key.machine) +
                     ", \"backup\": " + number(key.backup) + ", \"kind\": " + json_quoted(kind) +
                     ", \"privilege\": " + number(e.privilege) + ", \"enabled\": " + (e.enabled ? "true" : "false");
  // Only passwords and cards carry a value; value() is 0 for a template, so the key is left out
  // rather than written as 0.
  if (!e.is_template()) text += ", \"value\": " + number(e.value());
  return text + "}";
}

}  // namespace

std::string device_state_json(const FingerprintDevice& device, std::string_view where) {
  const auto s = device.snapshot();
  const auto& p = device.profile();
  std::string text = "{\"where\": " + json_quoted(where) + ", \"family\": " + json_quoted(p.family) +
                     ", \"machine\": " + number(device.machine()) + ", \"product_code\": " + number(p.product_code) +
                     ", \"kind\": " + number(static_cast<std::uint64_t>(p.kind)) +
                     ", \"clock\": " + json_quoted(to_dump_text(device.clock_now())) +
                     ", \"enabled\": " + (s.enabled ? "true" : "false") +
                     ", \"powered\": " + (s.powered ? "true" : "false") + ", \"settings\": [";
  // Settings are indexed from 1 to kSettingCount, so slot 0 of the snapshot's settings is never
  // written out.
  for (std::size_t i = 1; i <= kSettingCount; ++i) text += (i > 1 ? ", " : "") + number(s.settings[i]);
  text += "], \"general_records\": " + number(s.general.size()) +
          ", \"new_general_records\": " + number(s.general.size() - s.general_read) +
          ", \"management_records\": " + number(s.management.size()) +
          ", \"new_management_records\": " + number(s.management.size() - s.management_read) +
          ", \"names\": " + number(s.names.size()) + ", \"company\": " + (s.company[0] ? "true" : "false") +
          ", \"door\": " + number(s.door) + ", \"enrolments\": [";
  bool first = true;
  for (const auto& [key, e] : s.enrolments) {
    text += (first ? "" : ", ") + enrolment_json(key, e);
    first = false;
  }
  return text + "]}";
}

std::string device_state_json(const Zx30pDevice& device, std::string_view where) {
  const auto s = device.snapshot();
  // A counter the device does not report is written as 0.
  const auto count = [&](std::uint32_t index) { return number(device.counter(index).value_or(0)); };
  std::size_t names = 0;
  // A name counts as present only when the first byte of its block is nonzero.
  for (const auto& [n, block] : s.names) names += block[0] != 0 ? 1 : 0;
  std::string text = "{\"where\": " + json_quoted(where) + ", \"family\": \"zx30p\", \"machine\": " +
                     number(device.machine()) + ", \"kind\": " + number(static_cast<std::uint64_t>(device.kind())) +
                     ", \"clock\": " + json_quoted(to_dump_text(device.clock_now())) +
                     ", \"enabled\": " + (s.enabled ? "true" : "false") +
                     ", \"powered\": " + (s.powered ? "true" : "false") +
                     ", \"online\": " + (s.online ? "true" : "false") + ", \"settings\": [";
  for (std::size_t i = 1; i <= zx30p_wire::kSettingCount; ++i) text += (i > 1 ? ", " : "") + number(s.settings[i]);
  text += "], \"general_records\": " + number(s.general.size()) +
          ", \"new_general_records\": " + number(s.general.size() - s.general_read) +
          ", \"management_records\": " + number(s.management.size()) +
          ", \"new_management_records\": " + number(s.management.size() - s.management_read) +
          ", \"templates\": " + count(zx30p_wire::kTemplateCount) +
          ", \"passwords\": " + count(zx30p_wire::kPasswordCount) +
          ", \"cards\": " + count(zx30p_wire::kCardCount) + ", \"names\": " + number(names) +
          ", \"enrolment_space\": " + number(s.product[zx30p_wire::kEnrolmentSpace]) +
          ", \"pushed\": " + number(s.pushed) + "}";
  return text;
}

}  // namespace velsim::fingerprint
