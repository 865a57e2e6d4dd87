// The records of the last read-all call, handed out one at a time. The
// cache knows which read filled it (an iterator of another kind finds
// nothing), the DeviceKind it was read for and that kind's record size:
// records are decoded in the layout they came in, whatever DeviceKind a
// later OpenCommPort chose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace velmora::controls::zx30 {

enum class CacheKind { general, management, users };

class RecordCache {
 public:
  static constexpr std::uint64_t kSpareRecords = 10;

  // Replaces whatever the cache held with `count` zeroed records of
  // `recordSize` bytes (and ten spare ones) read for `deviceKind`; false
  // when memory is lacking or the records exceed one 32-bit transfer
  // (nothing is then held).
  bool fill(CacheKind kind, std::uint64_t count, std::size_t recordSize, std::int32_t deviceKind);
  std::span<std::uint8_t> records() { return {block_.get(), static_cast<std::size_t>(total_ * recordSize_)}; }
  void clear();

  // The next record of `kind`; with `validOnly`, records whose flag byte is
  // neither 1 nor 2 are passed over. Empty when the cache holds no records
  // of that kind; running past the end also empties the cache.
  std::span<const std::uint8_t> next(CacheKind kind, bool validOnly);

  bool holds(CacheKind kind) const { return block_ != nullptr && kind_ == kind; }
  std::uint64_t total() const { return total_; }
  std::int32_t deviceKind() const { return deviceKind_; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };

  std::unique_ptr<std::uint8_t, Free> block_;
  CacheKind kind_ = CacheKind::general;
  std::size_t recordSize_ = 0;
  std::int32_t deviceKind_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace velmora::controls::zx30
