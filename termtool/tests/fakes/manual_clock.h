// A clock the test moves by hand: timers fire in order of their due times
// as it advances; pauses on the worker move it without firing timers.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "termtool/clock.h"

namespace termtool::testing {

class ManualClock : public Clock {
 public:
  // The clock starts at hh:mm:ss of an ordinary day.
  ManualClock(int hour = 9, int minute = 0, int second = 0) : nowMs_(((hour * 60LL + minute) * 60 + second) * 1000) {}

  std::tm now() const override {
    std::tm t{};
    const long long s = nowMs_ / 1000;
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 14;
    t.tm_hour = static_cast<int>(s / 3600 % 24);
    t.tm_min = static_cast<int>(s / 60 % 60);
    t.tm_sec = static_cast<int>(s % 60);
    return t;
  }
  void pause(int ms) override {
    pauses.push_back(ms);
    nowMs_ += ms;
  }
  std::unique_ptr<Timer> makeTimer() override { return std::make_unique<ManualTimer>(*this); }

  // Moves the clock, firing each timer that falls due on the way.
  void advance(long long ms) {
    const long long target = nowMs_ + ms;
    while (ManualTimer* next = nextDue(target)) {
      nowMs_ = next->due();
      next->startedAt = nowMs_;
      next->tick();
    }
    nowMs_ = target;
  }
  void advanceSeconds(int s) { advance(s * 1000LL); }

  std::vector<int> pauses;

 private:
  struct ManualTimer : Timer {
    explicit ManualTimer(ManualClock& c) : clock(c) { clock.timers_.push_back(this); }
    ~ManualTimer() override { std::erase(clock.timers_, this); }
    void setInterval(int ms) override { intervalMs = ms; }
    int interval() const override { return intervalMs; }
    void start() override {
      isActive = true;
      startedAt = clock.nowMs_;
    }
    void stop() override { isActive = false; }
    bool active() const override { return isActive; }
    void onTimeout(std::function<void()> t) override { tick = std::move(t); }
    long long due() const { return startedAt + intervalMs; }

    ManualClock& clock;
    int intervalMs = 0;
    bool isActive = false;
    long long startedAt = 0;
    std::function<void()> tick;
  };

  ManualTimer* nextDue(long long limit) {
    ManualTimer* next = nullptr;
    for (auto* t : timers_) {
      if (t->isActive && t->intervalMs > 0 && t->due() <= limit && (next == nullptr || t->due() < next->due())) next = t;
    }
    return next;
  }

  long long nowMs_;
  std::vector<ManualTimer*> timers_;
};

}  // namespace termtool::testing
