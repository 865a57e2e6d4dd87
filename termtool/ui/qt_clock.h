// The computer's clock and Qt timers.
#pragma once

#include "termtool/clock.h"

namespace termtool::ui {

class QtClock : public Clock {
 public:
  std::tm now() const override;
  void pause(int ms) override;
  std::unique_ptr<Timer> makeTimer() override;
};

}  // namespace termtool::ui
