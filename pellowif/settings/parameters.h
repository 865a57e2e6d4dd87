// The numbered parameters of model 435 (GetParam435C2 / SetParam435C2) and
// the "CNC" configuration values (ClockConfig), as tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellowif::settings::parameters {

// The bare command of parameter `type` (1..12); nothing for other types.
std::optional<std::string> parameterQuery(int type);
// The command that sets it; nothing when the value is beyond its limit.
std::optional<std::string> parameterCommand(int type, long long value);
// The value of a reply.
std::optional<long long> parameterValue(int type, std::string_view reply);

// The "CNC" command of a configuration type; nothing for unlisted types.
std::optional<std::string> configQuery(int type);
// The command that writes `text`; nothing when the text does not fit.
std::optional<std::string> configCommand(int type, std::string_view text);
// The text a configuration reply gives.
std::optional<std::string> configValue(int type, std::string_view reply);

}  // namespace pellowif::settings::parameters
