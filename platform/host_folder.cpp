/*
 * Finds the folder for settings, logs and records from an environment variable or from the
 * executable's own path, plus small path helpers.
 */
#include "platform/host_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::platform {

namespace {

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string executableFolder() {
  std::vector<char> buf(4096);
  // readlink adds no terminating zero, hence the byte kept free and the explicit length.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  std::string exe(buf.data(), static_cast<std::size_t>(n));
  std::string folder = folderOf(exe);
  return folder.empty() ? "./" : folder;
}

}  // namespace

std::string hostFolder() {
  const char* home = std::getenv("VELMORA_HOME");
  if (home != nullptr && *home != '\0') return withSlash(home);
  return executableFolder();
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ensureFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  struct stat st {};
  // errno is read before stat can change it; an existing non-folder of that name gives false.
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace velmora::platform
