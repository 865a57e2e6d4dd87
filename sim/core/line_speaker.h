// The output a protocol session may write to at any time, from any thread:
// what it says is queued and leaves through the session's line as soon as
// the line is free, after any answer already under way.
#pragma once

#include <deque>
#include <mutex>

#include "sim/core/line_output.h"
#include "sim/core/unique_fd.h"

namespace velsim {

class LineSpeaker {
 public:
  LineSpeaker();
  LineSpeaker(const LineSpeaker&) = delete;
  LineSpeaker& operator=(const LineSpeaker&) = delete;

  void say(LineOutput output);
  void say(ByteView bytes);

  // For the transport: readable while something waits to be sent.
  int fd() const { return ready_.get(); }
  // Everything said so far, in order; clears the queue.
  std::deque<LineOutput> take_all();

 private:
  std::mutex mutex_;
  std::deque<LineOutput> queued_;
  UniqueFd ready_;
};

}  // namespace velsim
