// One key of the registry: named subkeys and named values, each value a
// string or a 32-bit number. Names compare without regard to (ASCII) case
// and keep the case they were created with; subkeys and values are listed
// in name order. Paths name keys below this one, levels separated by '\'.
// The empty value name is the key's default value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "automation/automation_api.h"

namespace velmora::automation {

// A malformed name or path, or a store file that cannot be read, written
// or trusted.
class VELMORA_AUTOMATION_API RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~RegistryError() override;
};

using RegistryValue = std::variant<std::string, std::uint32_t>;

struct VELMORA_AUTOMATION_API CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class VELMORA_AUTOMATION_API RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryKey&&) noexcept = default;
  RegistryKey& operator=(RegistryKey&&) noexcept = default;

  // The key at `path`, or null when a level is missing. An empty path is
  // this key.
  RegistryKey* openKey(std::string_view path);
  const RegistryKey* openKey(std::string_view path) const;
  // The key at `path`, created with every missing level. Throws
  // RegistryError for an empty level or a control character.
  RegistryKey& createKey(std::string_view path);
  // Removes the key at `path` with everything below it; false when it was
  // not there. The key itself (empty path) cannot be deleted.
  bool deleteKey(std::string_view path);

  std::vector<std::string> subKeyNames() const;
  std::vector<std::string> valueNames() const;

  void writeString(std::string_view name, std::string value);
  void writeDword(std::string_view name, std::uint32_t value);
  // Nothing when the value is missing or of the other type.
  std::optional<std::string> readString(std::string_view name) const;
  std::optional<std::uint32_t> readDword(std::string_view name) const;
  const RegistryValue* readValue(std::string_view name) const;
  bool deleteValue(std::string_view name);

 private:
  std::map<std::string, std::unique_ptr<RegistryKey>, CaseInsensitiveLess> subKeys_;
  std::map<std::string, RegistryValue, CaseInsensitiveLess> values_;
};

// Splits a key path into its levels; throws RegistryError for an empty
// level or a control character.
VELMORA_AUTOMATION_API std::vector<std::string> splitKeyPath(std::string_view path);

}  // namespace velmora::automation
