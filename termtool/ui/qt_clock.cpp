/*
 * Supplies local time through localtime_r, blocking pauses through QThread::msleep, and timers
 * backed by QTimer.
 */
#include "termtool/ui/qt_clock.h"

#include <QThread>
#include <QTimer>

namespace termtool::ui {

namespace {

class QtTimer : public Timer {
 public:
  void setInterval(int ms) override { timer_.setInterval(ms); }
  int interval() const override { return timer_.interval(); }
  void start() override { timer_.start(); }
  void stop() override { timer_.stop(); }
  bool active() const override { return timer_.isActive(); }
  // Each call adds another handler; earlier handlers stay connected.
  void onTimeout(std::function<void()> tick) override { QObject::connect(&timer_, &QTimer::timeout, std::move(tick)); }

 private:
  QTimer timer_;
};

}  // namespace

std::tm QtClock::now() const {
  const std::time_t t = std::time(nullptr);
  // localtime_r fills this caller-owned struct instead of shared static storage.
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

// Blocks the calling thread for the whole pause.
void QtClock::pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

std::unique_ptr<Timer> QtClock::makeTimer() { return std::make_unique<QtTimer>(); }

}  // namespace termtool::ui
