// Bytes a session says later through its line's speaker, from a thread of
// its own, so the line goes on reading meanwhile (late answers, stray bytes).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/line_speaker.h"

namespace velsim::panels {

class DelayedSpeech {
 public:
  using Clock = std::chrono::steady_clock;
  // `may_speak` is asked when the bytes are due; false drops them.
  DelayedSpeech(LineSpeaker& speaker, std::function<bool()> may_speak);
  ~DelayedSpeech();
  DelayedSpeech(const DelayedSpeech&) = delete;
  DelayedSpeech& operator=(const DelayedSpeech&) = delete;

  void say_after(std::chrono::milliseconds delay, Bytes bytes);

 private:
  void run();

  struct Due {
    Clock::time_point at;
    Bytes bytes;
  };
  LineSpeaker& speaker_;
  std::function<bool()> may_speak_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Due> due_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velsim::panels
