// Class identifiers: GUID texts. Every class of the suite has its own fixed
// one; the registry store keeps them in braces, upper case.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "automation/automation_api.h"

namespace velmora::automation {

class VELMORA_AUTOMATION_API ClassId {
 public:
  // Accepts a GUID text with or without braces, in either case; nothing
  // for anything else.
  static std::optional<ClassId> parse(std::string_view text);
  // For the fixed identifiers written in the source: throws
  // std::invalid_argument when the text is not a GUID.
  explicit ClassId(std::string_view text);

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  const std::string& text() const { return text_; }

  friend auto operator<=>(const ClassId&, const ClassId&) = default;

 private:
  ClassId() = default;
  std::string text_;
};

}  // namespace velmora::automation
