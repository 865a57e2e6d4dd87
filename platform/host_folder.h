// The folder that stands for the host program's folder: settings files, logs
// and record files live there.
#pragma once

#include <string>

namespace velmora::platform {

// VELMORA_HOME when set and not empty, else the folder of the running
// executable. Always ends with '/'.
std::string hostFolder();

// Folder part of a path, with its trailing '/'; "" when the path has none.
std::string folderOf(const std::string& path);

// Creates one folder level when missing; true when it exists afterwards.
bool ensureFolder(const std::string& path);

}  // namespace velmora::platform
