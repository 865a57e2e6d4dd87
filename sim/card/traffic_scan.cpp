#include "sim/card/traffic_scan.h"

namespace velsim {

namespace {

// Adds the frame to `to` and returns its size, or 0 when none starts here.
template <typename Frame>
std::size_t take(const Scan<Frame>& scan, std::vector<Frame>& to) {
  if (scan.status != ScanStatus::Match) return 0;
  to.push_back(scan.frame);
  return scan.size;
}

}  // namespace

Traffic scan_traffic(ByteView bytes) {
  Traffic traffic;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto rest = bytes.subspan(pos);
    std::size_t size = take(scan_wake_frame(rest), traffic.wake_frames);
    if (size == 0) size = take(scan_new_frame(rest), traffic.new_frames);
    if (size == 0) size = take(scan_old_frame(rest), traffic.old_frames);
    pos += size == 0 ? 1 : size;
  }
  return traffic;
}

}  // namespace velsim
