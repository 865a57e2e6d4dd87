// One value of a parameter or of a result field: null, an integer, a
// floating-point number or a text (UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "outside/db/db_api.h"

namespace velmora::db {

class VELMORA_DB_API Value {
 public:
  using Raw = std::variant<std::monostate, std::int64_t, double, std::string>;

  Value() = default;
  Value(std::int64_t value) : raw_(value) {}
  Value(std::int32_t value) : raw_(std::int64_t{value}) {}
  Value(double value) : raw_(value) {}
  Value(std::string value) : raw_(std::move(value)) {}
  Value(const char* value) : raw_(std::string(value)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(raw_); }
  // Null is 0; a text must be a whole decimal number. Throws DbError
  // otherwise.
  std::int64_t toInt() const;
  // Null is the empty text; numbers in their shortest decimal form.
  std::string toText() const&;
  // The same, moving a text out of a value that goes away.
  std::string toText() &&;

  const Raw& raw() const { return raw_; }
  friend bool operator==(const Value&, const Value&) = default;

 private:
  Raw raw_;
};

}  // namespace velmora::db
