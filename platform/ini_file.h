// Profile (ini) files: sections and keys compared without case, unknown
// lines and their order kept, one key written through at a time.
//
// Files we write are UTF-8; a file that is not valid UTF-8 is read as GBK.
#pragma once

#include <optional>
#include <string>

namespace velmora::platform {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool exists() const;

  // The value of a key (trimmed), or nothing when the file, the section or
  // the key is missing. Every call reads the file again.
  std::optional<std::string> read(const std::string& section, const std::string& key) const;
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // The leading decimal number of the value (0 when it has none);
  // `fallback` when the key is missing.
  int readInt(const std::string& section, const std::string& key, int fallback) const;

  // Writes one key through to the file (creating file and section when
  // missing) by an atomic replace. False when the file cannot be written.
  bool write(const std::string& section, const std::string& key, const std::string& value) const;

 private:
  std::string path_;
};

// Decoded text of a profile file: UTF-8 as is, anything else from GBK.
std::string decodeProfileText(const std::string& raw);

}  // namespace velmora::platform
