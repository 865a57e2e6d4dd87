// Local time, pauses and timers, behind one interface so that tests can
// run the automatic modes on a clock of their own.
#pragma once

#include <ctime>
#include <functional>
#include <memory>

namespace termtool {

// A repeating timer on the window's thread.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setInterval(int ms) = 0;
  virtual int interval() const = 0;
  virtual void start() = 0;  // (re)starts counting the interval from now
  virtual void stop() = 0;
  virtual bool active() const = 0;
  virtual void onTimeout(std::function<void()> tick) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm now() const = 0;
  // Pauses the worker thread between terminals.
  virtual void pause(int ms) = 0;
  virtual std::unique_ptr<Timer> makeTimer() = 0;
};

}  // namespace termtool
