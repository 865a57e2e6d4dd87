/*
 * Converts a stored database value to an integer or to text. Each conversion checks which
 * alternative the variant holds. Integers and texts pass straight through. A double becomes an
 * integer only when it is whole, and null becomes 0 or the empty text.
 */
#include "outside/db/value.h"

#include <charconv>
#include <cmath>

#include "outside/db/db_error.h"

namespace velmora::db {

std::int64_t Value::toInt() const {
  if (const auto* i = std::get_if<std::int64_t>(&raw_)) return *i;
  if (const auto* d = std::get_if<double>(&raw_)) {
    // A double converts only if it has no fractional part and its magnitude is under 9.2e18, just
    // inside the int64 range. So 3.0 gives 3, while 2.5 or 1e19 throw.
    if (std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
    throw DbError(DbFailure::conversion, "not a whole number: " + toText());
  }
  if (const auto* s = std::get_if<std::string>(&raw_)) {
    std::int64_t value = 0;
    const char* end = s->data() + s->size();
    auto [ptr, ec] = std::from_chars(s->data(), end, value);
    // from_chars must consume the whole text. For "12x" it stops at 'x', so ptr != end and the
    // call throws; a leading space or '+' also fails.
    if (ec != std::errc() || ptr != end || s->empty()) {
      throw DbError(DbFailure::conversion, "not a whole number: \"" + *s + "\"");
    }
    return value;
  }
  return 0;
}

std::string Value::toText() && {
  if (auto* s = std::get_if<std::string>(&raw_)) return std::move(*s);
  // Non-text alternatives have nothing to move out, so the const overload formats them.
  return static_cast<const Value&>(*this).toText();
}

std::string Value::toText() const& {
  if (const auto* s = std::get_if<std::string>(&raw_)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&raw_)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&raw_)) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
    // If to_chars fails, the end pointer is the buffer's start, so the result is the empty text.
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
  }
  return {};
}

}  // namespace velmora::db
