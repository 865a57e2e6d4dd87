/*
 * Keeps one read-all result in a single calloc block and walks it with a cursor. fill sizes the
 * block and resets the cursor, next advances it, and the block is freed when the cursor runs out.
 */
#include "controls/zx30/record_cache.h"

#include <limits>

namespace velmora::controls::zx30 {

bool RecordCache::fill(CacheKind kind, std::uint64_t count, std::size_t recordSize, std::int32_t deviceKind) {
  clear();
  // Clearing first means a refused fill leaves nothing held. A zero record size is refused, as is
  // any count whose total bytes would not fit in 32 bits.
  if (recordSize == 0 || count > std::numeric_limits<std::uint32_t>::max() / recordSize) return false;
  auto* block = static_cast<std::uint8_t*>(std::calloc(count + kSpareRecords, recordSize));
  if (block == nullptr) return false;
  block_.reset(block);
  kind_ = kind;
  recordSize_ = recordSize;
  deviceKind_ = deviceKind;
  total_ = count;
  next_ = 0;
  return true;
}

void RecordCache::clear() {
  block_.reset();
  total_ = 0;
  next_ = 0;
}

std::span<const std::uint8_t> RecordCache::next(CacheKind kind, bool validOnly) {
  if (!holds(kind)) return {};
  while (next_ < total_) {
    const std::uint8_t* record = block_.get() + next_ * recordSize_;
    ++next_;
    // Flag byte 0 marks a record as 1 or 2; without validOnly, every record is returned.
    if (!validOnly || record[0] == 1 || record[0] == 2) return {record, recordSize_};
  }
  // Running past the end frees the block, so a second pass needs another fill.
  clear();
  return {};
}

}  // namespace velmora::controls::zx30
