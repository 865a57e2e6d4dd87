// The value that crosses automation interfaces: empty, an integer, a flag,
// a double, an automation date, a text (UTF-8), a one-dimensional array of
// 32-bit integers (byte data packed into it, see byte_packing.h) or an
// object reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "automation/automation_api.h"
#include "automation/automation_date.h"
#include "automation/automation_error.h"
#include "automation/automation_object.h"

namespace velmora::automation {

using Int32Array = std::vector<std::int32_t>;
using ObjectRef = std::shared_ptr<AutomationObject>;

class VELMORA_AUTOMATION_API Variant {
 public:
  using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double,
                             AutomationDate, std::string, Int32Array, ObjectRef>;

  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(std::int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(AutomationDate value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(Int32Array value) : value_(std::move(value)) {}
  Variant(ObjectRef value) : value_(std::move(value)) {}
  template <typename T>
    requires std::is_base_of_v<AutomationObject, T>
  Variant(std::shared_ptr<T> object) : value_(ObjectRef(std::move(object))) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }

  template <typename T>
  bool holds() const {
    return std::holds_alternative<T>(value_);
  }

  // The value as T; an automation error ("type mismatch") when it holds
  // something else.
  template <typename T>
  const T& as() const {
    if (const T* p = std::get_if<T>(&value_)) return *p;
    throw AutomationError("Variant", "type mismatch");
  }

  // The object asked for the interface I; null when the variant holds no
  // object or the object does not have the interface.
  template <typename I>
  std::shared_ptr<I> object() const {
    const ObjectRef* p = std::get_if<ObjectRef>(&value_);
    return p != nullptr ? std::dynamic_pointer_cast<I>(*p) : nullptr;
  }

  const Value& value() const { return value_; }

 private:
  Value value_;
};

}  // namespace velmora::automation
