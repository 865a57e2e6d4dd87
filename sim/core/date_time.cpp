/*
 * Converts DateTime fields to std::chrono calendar values and back. is_valid checks the fields,
 * advanced moves a time by seconds while carrying its weekday forward, and TerminalClock keeps a
 * set time running by adding elapsed steady-clock seconds to it. Two text forms are offered, with
 * and without the weekday.
 */
#include "sim/core/date_time.h"

#include <cstdio>

namespace velsim {
namespace chr = std::chrono;

namespace {

chr::sys_days date_of(const DateTime& t) {
  return chr::year_month_day{chr::year{t.year}, chr::month{static_cast<unsigned>(t.month)},
                             chr::day{static_cast<unsigned>(t.day)}};
}

// The weekday comes from the caller, not from the date.
DateTime from_sys_seconds(chr::sys_seconds s, int weekday) {
  const auto day = chr::floor<chr::days>(s);
  const chr::year_month_day ymd{day};
  const chr::hh_mm_ss hms{s - day};
  return DateTime{static_cast<int>(ymd.year()),
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())),
                  static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()),
                  weekday};
}

}  // namespace

bool is_valid(const DateTime& t) {
  const chr::year_month_day ymd{chr::year{t.year}, chr::month{static_cast<unsigned>(t.month)},
                                chr::day{static_cast<unsigned>(t.day)}};
  // ok() rejects impossible dates such as 30 February.
  return t.month >= 1 && t.day >= 1 && ymd.ok() && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
         t.minute < 60 && t.second >= 0 && t.second < 60 && t.weekday >= 0 && t.weekday < 7;
}

DateTime advanced(const DateTime& t, chr::seconds by) {
  const auto start_day = date_of(t);
  const chr::sys_seconds start = start_day + chr::hours{t.hour} + chr::minutes{t.minute} + chr::seconds{t.second};
  const auto end = start + by;
  // Counts calendar midnights crossed: Sunday 23:59:30 advanced 60 s ends on the next day, so
  // weekday 0 becomes 1.
  const auto days_moved = (chr::floor<chr::days>(end) - start_day).count();
  // The double modulo keeps backward moves in range: weekday 0 moved back one day gives -1, which
  // becomes 6.
  const int weekday = static_cast<int>(((t.weekday + days_moved) % 7 + 7) % 7);
  return from_sys_seconds(end, weekday);
}

DateTime current_utc_time() {
  const auto now = chr::floor<chr::seconds>(chr::system_clock::now());
  // c_encoding counts Sunday as 0.
  const chr::weekday wd{chr::floor<chr::days>(now)};
  return from_sys_seconds(now, static_cast<int>(wd.c_encoding()));
}

std::string to_string(const DateTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d wd%d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.weekday);
  return text;
}

std::string to_dump_text(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// Starts at the current UTC time until set() replaces it.
TerminalClock::TerminalClock() : base_(current_utc_time()), base_at_(chr::steady_clock::now()) {}

void TerminalClock::set(const DateTime& now) {
  base_ = now;
  base_at_ = chr::steady_clock::now();
}

DateTime TerminalClock::now() const {
  // Only whole elapsed seconds are added. The steady clock keeps the time apart from changes to
  // the system clock.
  return advanced(base_, chr::floor<chr::seconds>(chr::steady_clock::now() - base_at_));
}

}  // namespace velsim
