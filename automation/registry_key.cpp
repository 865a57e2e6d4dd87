/*
 * Implements a tree of keys, each holding named sub-keys and named string or DWORD values,
 * addressed by backslash-separated paths. splitKeyPath checks every level and is used by each
 * path-taking method, so an empty level or a control character throws RegistryError before the
 * tree changes.
 */
#include "automation/registry_key.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace velmora::automation {
namespace {

void checkName(std::string_view name, std::string_view what) {
  // Any byte below 0x20 is rejected; bytes of 0x80 and above pass, since the test is on unsigned
  // values.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    throw RegistryError(std::string(what) + " contains a control character");
  }
}

}  // namespace

RegistryError::~RegistryError() = default;

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  // Compares after tolower, so "CLSID" and "clsid" are equivalent: neither is less than the other.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::vector<std::string> splitKeyPath(std::string_view path) {
  std::vector<std::string> levels;
  // An empty path has no levels, so openKey and createKey return this key and deleteKey returns
  // false.
  if (path.empty()) return levels;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    // For the path A\B the first find gives end 1 and level A; the second gives npos, so substr
    // takes the rest, B. A trailing or doubled backslash makes an empty level and throws.
    const std::string_view level = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (level.empty()) throw RegistryError("empty level in key path \"" + std::string(path) + "\"");
    checkName(level, "key name");
    levels.emplace_back(level);
    if (end == std::string_view::npos) return levels;
    start = end + 1;
  }
}

RegistryKey* RegistryKey::openKey(std::string_view path) {
  // Shares the const lookup and drops const from its result, which points into this non-const
  // tree.
  return const_cast<RegistryKey*>(std::as_const(*this).openKey(path));
}

const RegistryKey* RegistryKey::openKey(std::string_view path) const {
  const RegistryKey* key = this;
  for (const std::string& level : splitKeyPath(path)) {
    auto it = key->subKeys_.find(level);
    if (it == key->subKeys_.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

RegistryKey& RegistryKey::createKey(std::string_view path) {
  RegistryKey* key = this;
  for (const std::string& level : splitKeyPath(path)) {
    // operator[] adds an empty slot for a missing level, filled with a new key; keys already on
    // the path keep their contents.
    auto& slot = key->subKeys_[level];
    if (!slot) slot = std::make_unique<RegistryKey>();
    key = slot.get();
  }
  return *key;
}

bool RegistryKey::deleteKey(std::string_view path) {
  std::vector<std::string> levels = splitKeyPath(path);
  if (levels.empty()) return false;
  const std::string last = levels.back();
  levels.pop_back();
  RegistryKey* parent = this;
  for (const std::string& level : levels) {
    auto it = parent->subKeys_.find(level);
    if (it == parent->subKeys_.end()) return false;
    parent = it->second.get();
  }
  // Erasing the owning slot removes the whole subtree below it.
  return parent->subKeys_.erase(last) > 0;
}

std::vector<std::string> RegistryKey::subKeyNames() const {
  std::vector<std::string> names;
  for (const auto& entry : subKeys_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> RegistryKey::valueNames() const {
  std::vector<std::string> names;
  for (const auto& entry : values_) names.push_back(entry.first);
  return names;
}

void RegistryKey::writeString(std::string_view name, std::string value) {
  checkName(name, "value name");
  // Replaces a value of the same name whatever its earlier type.
  values_.insert_or_assign(std::string(name), RegistryValue(std::move(value)));
}

void RegistryKey::writeDword(std::string_view name, std::uint32_t value) {
  checkName(name, "value name");
  values_.insert_or_assign(std::string(name), RegistryValue(value));
}

const RegistryValue* RegistryKey::readValue(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

std::optional<std::string> RegistryKey::readString(std::string_view name) const {
  const RegistryValue* value = readValue(name);
  // A value of the other type reads as missing, the same as an absent one.
  if (value == nullptr || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(*value);
}

std::optional<std::uint32_t> RegistryKey::readDword(std::string_view name) const {
  const RegistryValue* value = readValue(name);
  if (value == nullptr || !std::holds_alternative<std::uint32_t>(*value)) return std::nullopt;
  return std::get<std::uint32_t>(*value);
}

bool RegistryKey::deleteValue(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

}  // namespace velmora::automation
