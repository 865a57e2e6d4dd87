/*
 * Holds one downloaded batch of fixed-size records and hands them out one at a time. fill
 * allocates a zeroed block for count records plus kSpareRecords. next walks that block for the
 * matching kind, optionally skipping records whose first byte is not 1 or 2, and releases the
 * block once the end is reached.
 */
#include "controls/zx47/record_cache.h"

#include <limits>

namespace velmora::controls::zx47 {

bool RecordCache::fill(CacheKind kind, std::uint64_t count) {
  // Clearing first means a failed fill leaves the cache empty rather than holding the old batch.
  clear();
  // Refuses counts whose total record bytes would not fit in 32 bits.
  if (count > std::numeric_limits<std::uint32_t>::max() / recordSize(kind)) return false;
  // calloc: a large block gets fresh zero pages without touching them.
  auto* block = static_cast<std::uint8_t*>(std::calloc(count + kSpareRecords, recordSize(kind)));
  if (block == nullptr) return false;
  block_.reset(block);
  kind_ = kind;
  total_ = count;
  next_ = 0;
  return true;
}

void RecordCache::clear() {
  block_.reset();
  total_ = 0;
  next_ = 0;
}

const std::uint8_t* RecordCache::next(CacheKind kind, bool validOnly) {
  if (!holds(kind)) return nullptr;
  const std::size_t size = recordSize(kind);
  while (next_ < total_) {
    const std::uint8_t* record = block_.get() + next_ * size;
    // Advanced before the check, so a skipped record is never looked at again.
    ++next_;
    if (!validOnly || record[0] == 1 || record[0] == 2) return record;
  }
  // Exhaustion releases the block and resets both counters.
  clear();
  return nullptr;
}

}  // namespace velmora::controls::zx47
