// The bytes a host has sent and a device has not taken yet. A session feeds
// each chunk in and takes frames off the front, whatever the chunking: its
// `take` looks at the rest of the stream and says how much one frame used,
// that a frame has begun and must wait for more, or that nothing starts here
// (that byte is skipped, and skipped runs are noted on the line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/bytes.h"

namespace velsim {

struct FrameStep {
  bool wait = false;         // a frame has begun; wait for the rest
  std::size_t consumed = 0;  // 0 and not waiting: nothing starts here
};

class FrameStream {
 public:
  explicit FrameStream(std::string where) : where_(std::move(where)) {}

  // Appends `input`, then calls take(ByteView rest) -> FrameStep until the
  // stream is empty or a frame waits for more.
  template <typename Take>
  void feed(ByteView input, Take&& take) {
    append(pending_, input);
    std::size_t pos = 0;
    while (pos < pending_.size()) {
      const auto step = take(ByteView(pending_).subspan(pos));
      if (step.wait) break;
      if (step.consumed == 0) {
        skipped_.push_back(pending_[pos++]);
        continue;
      }
      report_skipped();
      pos += step.consumed;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
    report_skipped();
  }

  // An unfinished frame longer than any frame can be: dropped as skipped.
  void drop_longer_than(std::size_t longest);
  // Bytes to note as skipped, e.g. what came before a command in a text.
  void skip(ByteView bytes) { append(skipped_, bytes); }

  const Bytes& pending() const { return pending_; }
  bool empty() const { return pending_.empty(); }
  // Hands the unfinished rest over and empties the stream.
  Bytes take_pending();
  const std::string& where() const { return where_; }

  void report_skipped();

 private:
  std::string where_;
  Bytes pending_;
  Bytes skipped_;
};

}  // namespace velsim
