// A command text built from checked fields: once a field does not fit its
// width, the whole command is nothing, so that nothing goes on the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellowif::settings {

class CommandText {
 public:
  explicit CommandText(std::string_view head) : text_(std::string(head)) {}

  // `digits` decimal digits of a value 0..10^digits - 1.
  CommandText& decimal(long long value, int digits);
  // `digits` capital hex digits of a value 0..16^digits - 1.
  CommandText& hex(long long value, int digits);
  CommandText& text(std::string_view more);
  // Refuses the command when `refused` holds.
  CommandText& unless(bool refused);

  const std::optional<std::string>& done() const { return text_; }

 private:
  CommandText& add(const std::optional<std::string>& field);
  std::optional<std::string> text_;
};

}  // namespace pellowif::settings
