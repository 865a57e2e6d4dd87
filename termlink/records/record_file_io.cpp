#include "termlink/records/record_file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "platform/clock.h"
#include "platform/file_replace.h"

namespace termlink::records {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool hasSize(const std::string& path, std::size_t size) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) == size;
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
  if (!fileExists(path)) return std::nullopt;
  const auto bytes = velmora::platform::readWholeFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeFile(const std::string& path, std::string_view content, std::string* failure) {
  errno = 0;
  if (velmora::platform::replaceFile(path, bytesOf(content))) return true;
  if (failure != nullptr) {
    *failure = "Cannot write file \"" + path + "\"." + (errno != 0 ? std::string(" ") + std::strerror(errno) : "");
  }
  return false;
}

bool writeFileVerified(const std::string& path, std::string_view content) {
  for (int attempt = 1; attempt <= kSaveTries; ++attempt) {
    if (writeFile(path, content) && hasSize(path, content.size())) return true;
    if (attempt < kSaveTries) velmora::platform::sleepMs(kSaveRetryPauseMs);
  }
  return false;
}

}  // namespace termlink::records
