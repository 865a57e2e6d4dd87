/*
 * Turns GUID texts into the canonical form, braced and upper case, which comparison and the
 * registry store rely on.
 */
#include "automation/class_id.h"

#include <cctype>
#include <stdexcept>

namespace velmora::automation {

std::optional<ClassId> ClassId::parse(std::string_view text) {
  // Braces are stripped only as a pair around the 36-character body; a single brace leaves 37
  // characters and fails.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  std::string canonical = "{";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Positions 8, 13, 18 and 23 must be dashes, every other one a hex digit.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(c)) return std::nullopt;
    canonical += static_cast<char>(std::toupper(c));
  }
  canonical += '}';
  ClassId id;
  id.text_ = std::move(canonical);
  return id;
}

ClassId::ClassId(std::string_view text) {
  auto parsed = parse(text);
  if (!parsed) throw std::invalid_argument("not a class identifier: " + std::string(text));
  text_ = std::move(parsed->text_);
}

}  // namespace velmora::automation
