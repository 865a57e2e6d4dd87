// Every byte a line or endpoint received, in order, shared between the
// transport's thread and the test that inspects it. Plain bytes: a family's
// view reads its frames out of them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include "sim/core/bytes.h"

namespace velsim {

class ByteLog {
 public:
  void append(ByteView bytes);
  void clear();

  Bytes bytes() const;
  std::size_t size() const;

  // The transport logs bytes a moment after the host wrote them, so a test
  // checks the log after waiting for what it expects; false on timeout.
  bool wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const;
  bool wait_until(const std::function<bool(ByteView)>& ready, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  Bytes bytes_;
};

}  // namespace velsim
