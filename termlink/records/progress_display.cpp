/*
 * Passes the progress display's opening and steps to the host hooks, clamping 64-bit values into
 * the int range they take.
 */
#include "termlink/records/progress_display.h"

#include <algorithm>
#include <climits>

namespace termlink::records {

namespace {
// A negative value becomes 0; 3,000,000,000 becomes INT_MAX.
int clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)); }
}  // namespace

ProgressDisplay::ProgressDisplay(const std::string& caption, const std::string& text, long long maximum) {
  hooks::progressOpen(caption, text, clamped(maximum));
}

void ProgressDisplay::step(long long position, const std::string& text) { hooks::progressStep(clamped(position), text); }

}  // namespace termlink::records
