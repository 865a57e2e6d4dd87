// File and folder arguments, checked before any conversation.
#pragma once

#include <optional>
#include <string>

namespace termctl {

// True for a regular file this process may read; otherwise false with the
// reason, naming the path, in `error`.
bool checkReadableFile(const std::string& path, std::string& error);

// An existing folder, with a trailing '/'; nothing (and the reason in
// `error`) for an empty argument or a path that is not a folder.
std::optional<std::string> folderArgument(const std::string& path, std::string& error);

}  // namespace termctl
