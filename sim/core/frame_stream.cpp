/*
 * Holds FrameStream's out-of-line parts: dropping an overlong unfinished frame, handing the rest
 * over, and noting each skipped run.
 */
#include "sim/core/frame_stream.h"

#include <algorithm>

#include "sim/core/diagnostics.h"

namespace velsim {

namespace {
constexpr std::size_t kSkippedBytesShown = 64;
}  // namespace

void FrameStream::drop_longer_than(std::size_t longest) {
  if (pending_.size() <= longest) return;
  append(skipped_, pending_);
  pending_.clear();
  report_skipped();
}

Bytes FrameStream::take_pending() {
  Bytes rest;
  rest.swap(pending_);
  return rest;
}

void FrameStream::report_skipped() {
  if (skipped_.empty()) return;
  // Only the first 64 bytes are shown in hex, with " ..." when more were skipped; clearing
  // afterwards starts the next run afresh.
  const auto shown = ByteView(skipped_).first(std::min(skipped_.size(), kSkippedBytesShown));
  note(where_, "skipped " + std::to_string(skipped_.size()) + " bytes: " + to_hex(shown) +
                   (shown.size() < skipped_.size() ? " ..." : ""));
  skipped_.clear();
}

}  // namespace velsim
