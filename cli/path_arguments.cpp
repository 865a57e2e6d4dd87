/*
 * Checks file and folder arguments with stat before they are used, and gives a reason naming the
 * path on failure. folderArgument also adds a trailing '/' when it is missing, so "out" comes back
 * as "out/".
 */
#include "path_arguments.h"

#include <sys/stat.h>
#include <unistd.h>

namespace termctl {

bool checkReadableFile(const std::string& path, std::string& error) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    error = "no such file: '" + path + "'";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file: '" + path + "'";
    return false;
  }
  // Reached only for a regular file; access tests read permission for the real user.
  if (::access(path.c_str(), R_OK) != 0) {
    error = "cannot read '" + path + "'";
    return false;
  }
  return true;
}

std::optional<std::string> folderArgument(const std::string& path, std::string& error) {
  struct stat info {};
  if (path.empty()) {
    error = "the folder is empty";
    return std::nullopt;
  }
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "not a folder: '" + path + "'";
    return std::nullopt;
  }
  return path.back() == '/' ? path : path + "/";
}

}  // namespace termctl
