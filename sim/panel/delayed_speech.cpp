/*
 * A worker thread keeps a time-ordered queue of byte strings and says each one through the line's
 * speaker when it falls due, unless may_speak refuses. say_after adds under the mutex and wakes
 * the worker. The destructor sets stopping_ and joins, so queued bytes not yet due are dropped.
 */
#include "sim/panel/delayed_speech.h"

#include <algorithm>

namespace velsim::panels {

// thread_ is declared last, so every member run() touches is built before the thread starts.
DelayedSpeech::DelayedSpeech(LineSpeaker& speaker, std::function<bool()> may_speak)
    : speaker_(speaker), may_speak_(std::move(may_speak)), thread_([this] { run(); }) {}

DelayedSpeech::~DelayedSpeech() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void DelayedSpeech::say_after(std::chrono::milliseconds delay, Bytes bytes) {
  {
    std::lock_guard lock(mutex_);
    due_.push_back({Clock::now() + delay, std::move(bytes)});
    // Entries with equal times keep their arrival order.
    std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  }
  changed_.notify_all();
}

void DelayedSpeech::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (due_.empty()) {
      changed_.wait(lock);
      continue;
    }
    // A copy: the wait lets go of the lock, and a say_after meanwhile may
    // move the queue's elements.
    const Clock::time_point next = due_.front().at;
    if (Clock::now() < next) {
      changed_.wait_until(lock, next);
      continue;
    }
    Bytes bytes = std::move(due_.front().bytes);
    due_.erase(due_.begin());
    // The lock is released while speaking, so say_after and the destructor are not held up by the
    // speaker.
    lock.unlock();
    if (!may_speak_ || may_speak_()) speaker_.say(ByteView(bytes));
    lock.lock();
  }
}

}  // namespace velsim::panels
