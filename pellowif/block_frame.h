// Block frames: a count byte n, n stored records of 16 bytes and a check
// byte, the 8-bit sum of every byte before it. Two zero bytes are an empty
// block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pellowif::block_frame {

inline constexpr std::size_t kRecordSize = 16;

enum class Status { NeedMore, Complete, BadCheck };

class Reader {
 public:
  // Takes received bytes; bytes past the frame's end are left over.
  Status feed(std::span<const std::uint8_t> bytes);
  Status status() const { return status_; }
  bool started() const { return !frame_.empty(); }
  // Announced record count, once the count byte came.
  int count() const { return frame_.empty() ? 0 : frame_[0]; }
  // The records' bytes of a complete frame.
  std::span<const std::uint8_t> records() const;
  const std::vector<std::uint8_t>& frame() const { return frame_; }

 private:
  std::size_t expected() const { return frame_.empty() ? 1 : frame_[0] * kRecordSize + 2; }

  std::vector<std::uint8_t> frame_;
  Status status_ = Status::NeedMore;
};

std::uint8_t sumOf(std::span<const std::uint8_t> bytes);

}  // namespace pellowif::block_frame
