#include <string>

#include "acpanel/acpanel.h"
#include "acpanel/export.h"

using namespace acpanel;

namespace {

constexpr int kPollAttempts = 3;
constexpr std::uint8_t kAllClear = 0xFE;

// "FF", the state byte's bits from bit 7 down ("B" set, "A" clear), then
// "C" for 0xFE or 0xFF and "D" for any other state.
std::string pollText(std::uint8_t state) {
  std::string text = "FF";
  for (int bit = 7; bit >= 0; --bit) text += ((state >> bit) & 1) != 0 ? 'B' : 'A';
  text += state >= kAllClear ? 'C' : 'D';
  return text;
}

}  // namespace

ACP_EXPORT int polling(char* buffer) {
  return panelCall(buffer, [&](const Target& target) -> int {
    const auto rule = frames::ReplyRule::query(wire::kPoll, 1);
    Exchanged polled;
    for (int attempt = 0; attempt < kPollAttempts && !polled.answered(); ++attempt) {
      polled = exchange(target, wire::kPoll, {}, rule);
    }
    if (!polled.checked.passed()) return polled.code();
    caller_buffer::writeResult(buffer, pollText(polled.checked.data.front()));
    return ACP_SUCCESS;
  });
}
