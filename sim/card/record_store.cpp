/*
 * Holds a terminal's punches oldest first, with a real-time cursor (realtime_reported) that the
 * take functions move forward and erase_oldest moves back.
 */
#include "sim/card/record_store.h"

#include <algorithm>

namespace velsim {

void RecordStore::clear() { erase_oldest(records.size()); }

void RecordStore::erase_oldest(std::size_t count) {
  count = std::min(count, records.size());
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count));
  // Moves the cursor back with the records, e.g. cursor 5 after erasing 3 becomes 2, and cursor 2
  // becomes 0. The download is reset because its chosen indexes no longer point at the same
  // records.
  realtime_reported -= std::min(realtime_reported, count);
  download = {};
}

std::vector<std::size_t> RecordStore::selection(bool new_only) const {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!new_only || !records[i].downloaded) chosen.push_back(i);
  }
  return chosen;
}

std::optional<PunchRecord> RecordStore::take_newest_unreported() {
  if (realtime_reported >= records.size()) return std::nullopt;
  realtime_reported = records.size();
  return records.back().punch;
}

std::optional<PunchRecord> RecordStore::take_next_unreported() {
  if (realtime_reported >= records.size()) return std::nullopt;
  return records[realtime_reported++].punch;
}

}  // namespace velsim
