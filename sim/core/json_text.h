// Helpers for the JSON state dumps of simulated devices.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velsim {

// `text` as a JSON string literal, quotes included.
std::string json_quoted(std::string_view text);

// {"KEY": [
// ENTRY,
// ENTRY
// ]}  - each entry a JSON value already, the whole ending in a newline.
std::string json_list_document(std::string_view key, const std::vector<std::string>& entries);

}  // namespace velsim
