// Names in traditional characters (code page 950) made into simplified GBK
// (code page 936), for terminals that show only simplified characters.
#pragma once

#include <string>

namespace termlink::commands {

// Characters without a GBK form, and bytes that are not Big5, become '?'.
std::string traditionalToSimplifiedGbk(const std::string& big5);

// A name as the terminal gets it: converted when the Language setting is 1.
std::string nameForTerminal(const std::string& name);

}  // namespace termlink::commands
