// The readers of a clock's replies to the settings reads: the clock time,
// the mode bytes, a bell block of EEPROM, the timed periods read from
// flash, the last card, the clock state fields and the configuration
// values read back.
//
// Input: the reply text (the first 16 bytes also serve as a bell block).
// An output outside what its reader promises traps.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "pellowif/settings/clock_time.h"
#include "pellowif/settings/parameters.h"
#include "pellowif/settings/setting_replies.h"

namespace {

namespace settings = pellowif::settings;
namespace replies = pellowif::settings::replies;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

void readBells(std::string_view data) {
  std::array<std::uint8_t, 16> block{};
  std::copy_n(data.begin(), std::min(block.size(), data.size()), block.begin());
  const auto bells = replies::bellsOf(block);
  check(bells.size() <= 4, "more bells than a block holds");
  for (const auto& bell : bells) {
    check(bell[0] <= 24 && bell[1] <= 60 && bell[3] >= 1 && bell[3] < 100, "a bell out of range");
  }
}

void readPeriods(std::string_view reply) {
  const auto periods = replies::timedPeriods(reply);
  if (!periods) return;
  check(periods->size() <= 4, "more periods than the flash line holds");
  for (const auto& p : *periods) {
    check(p[0] < 0x25, "an unused period kept");
    check(replies::hourMinute(p[0], p[1]).size() == 4, "a time not of four digits");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);

  if (const auto days = settings::clock_time::parse(reply)) {
    check(settings::clock_time::text(*days, 2).has_value(), "a read time that cannot be written back");
  }
  if (const auto modes = replies::modeBytes(reply)) {
    for (int b : *modes) check(b >= 0 && b <= 255, "a mode byte beyond a byte");
  }
  if (const auto lengths = replies::cardLength(reply)) {
    check(lengths->first >= 1 && lengths->first <= 16 && lengths->second >= 1 && lengths->second <= 16,
          "a card length beyond a hex digit");
  }
  if (const auto key = replies::keyboardKey(reply)) check(*key >= 0 && *key < 128, "a key beyond ASCII");
  readBells(reply);
  readPeriods(reply);
  if (const auto card = replies::lastCardLettersAndDigits(reply)) check(card->size() <= 16, "a card longer than its reply");
  (void)replies::clockState(reply);
  if (const auto value = replies::fourDecimalBytes(reply)) check(*value >= 0 && *value <= 0x63636363, "four bytes above 99 each");
  for (int type : {1, 2, 3, 11, 13}) (void)settings::parameters::configValue(type, reply);
  for (int type = 1; type <= 12; ++type) (void)settings::parameters::parameterValue(type, reply);
  return 0;
}
