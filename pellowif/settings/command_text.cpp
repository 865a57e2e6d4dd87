/*
 * Chains checked fields onto a command head. The first field that is nothing, or a true refusal,
 * empties the text for good, and every later field is then skipped.
 */
#include "pellowif/settings/command_text.h"

#include "pellowif/hex.h"

namespace pellowif::settings {

CommandText& CommandText::add(const std::optional<std::string>& field) {
  if (!field) text_.reset();
  if (text_) *text_ += *field;
  return *this;
}

CommandText& CommandText::decimal(long long value, int digits) { return add(hex::decimal(value, digits)); }
CommandText& CommandText::hex(long long value, int digits) { return add(hex::upper(value, digits)); }
CommandText& CommandText::text(std::string_view more) { return add(std::string(more)); }

CommandText& CommandText::unless(bool refused) {
  if (refused) text_.reset();
  return *this;
}

}  // namespace pellowif::settings
