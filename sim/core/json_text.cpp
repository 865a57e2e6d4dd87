/*
 * Builds JSON dump text by hand: quoted strings and a top-level object holding one list.
 */
#include "sim/core/json_text.h"

#include <cstdio>

namespace velsim {

std::string json_quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_list_document(std::string_view key, const std::vector<std::string>& entries) {
  // With no entries the result is the opening, a newline and "]}".
  std::string out = "{" + json_quoted(key) + ": [";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += entries[i];
  }
  return out + "\n]}\n";
}

}  // namespace velsim
