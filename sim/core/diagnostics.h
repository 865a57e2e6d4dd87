// Notes about what the simulator skipped or refused, written to stderr.
#pragma once

#include <string_view>

namespace velsim {

// `where` names the endpoint, e.g. "/dev/pts/7" or "127.0.0.2:1024".
void note(std::string_view where, std::string_view what);

// Notes are on by default.
void set_notes_enabled(bool enabled);

}  // namespace velsim
