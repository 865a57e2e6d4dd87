/*
 * Checks a parameter's bound value against its declared type before a backend gets it: the integer
 * types by range, varChar by its length in UTF-8 code points. Null values and types without a case
 * pass unchecked.
 */
#include "outside/db/parameter.h"

#include <limits>

#include "outside/db/db_error.h"

namespace velmora::db {
namespace {

// Reads the value as a whole number through toInt; a tinyInt holding 300 throws "parameter x: 300
// is outside 0 to 255".
void checkRange(const Parameter& parameter, std::int64_t low, std::int64_t high) {
  const std::int64_t value = parameter.value.toInt();
  if (value < low || value > high) {
    throw DbError(DbFailure::parameter, "parameter " + parameter.name + ": " + std::to_string(value) +
                                            " is outside " + std::to_string(low) + " to " +
                                            std::to_string(high));
  }
}

}  // namespace

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx; "é" (bytes C3 A9) counts as one, "ab" as two.
    if ((c & 0xC0) != 0x80) ++count;  // every byte that does not continue a sequence
  }
  return count;
}

void checkParameter(const Parameter& parameter) {
  // Null always fits, whatever the type.
  if (parameter.value.isNull()) return;
  switch (parameter.type) {
    case ParamType::tinyInt:
      return checkRange(parameter, 0, 255);
    case ParamType::smallInt:
      return checkRange(parameter, std::numeric_limits<std::int16_t>::min(),
                        std::numeric_limits<std::int16_t>::max());
    case ParamType::integer:
      return checkRange(parameter, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
    case ParamType::varChar: {
      // A value held as text is counted directly; any other value is counted as its toText form,
      // so the number 12345 is five characters and fails a size of 4.
      const auto* text = std::get_if<std::string>(&parameter.value.raw());
      const std::size_t length = text != nullptr ? characterCount(*text) : characterCount(parameter.value.toText());
      // A size of 0 admits only the empty text.
      if (length > static_cast<std::size_t>(parameter.size)) {
        throw DbError(DbFailure::parameter, "parameter " + parameter.name + ": longer than " +
                                                std::to_string(parameter.size) + " characters");
      }
      return;
    }
  }
}

}  // namespace velmora::db
