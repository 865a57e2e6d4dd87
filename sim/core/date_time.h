// Calendar time as terminals keep it, and the terminal's running clock.
#pragma once

#include <chrono>
#include <string>

namespace velsim {

struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 6;  // 0..6, counted the way the host sends it
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A real calendar date, a time of day and a weekday 0..6.
bool is_valid(const DateTime& t);

// `t` moved on by `by`; the weekday advances with the date.
DateTime advanced(const DateTime& t, std::chrono::seconds by);

// The computer's current UTC time, weekday 0 = Sunday.
DateTime current_utc_time();

// "2024-03-05 07:08:09 wd2"
std::string to_string(const DateTime& t);
// "2024-03-05 07:08:09", as state dumps show times
std::string to_dump_text(const DateTime& t);

// Runs from the time it was last set, like the terminal's own clock.
class TerminalClock {
 public:
  TerminalClock();
  void set(const DateTime& now);
  DateTime now() const;
  // The value given to the last set(), before any time passed.
  const DateTime& last_set() const { return base_; }

 private:
  DateTime base_;
  std::chrono::steady_clock::time_point base_at_;
};

}  // namespace velsim
