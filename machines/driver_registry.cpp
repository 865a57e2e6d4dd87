#include "machines/driver_registry.h"

#include <charconv>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "drivers/base/driver_registry_key.h"

namespace velmora::machines {
namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A key name that is a decimal number: its value.
std::optional<std::int32_t> modelIdOf(const std::string& name) {
  std::int32_t id = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, id);
  if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

}  // namespace

bool DriverRegistry::FileStamp::operator==(const FileStamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

DriverRegistry::DriverRegistry(automation::RegistryStore store) : store_(std::move(store)) {}

DriverRegistry::FileStamp DriverRegistry::stampOf() const {
  struct stat file {};
  if (::stat(store_.file().c_str(), &file) != 0) return {};
  return {true, file.st_dev, file.st_ino, file.st_size, file.st_mtim, file.st_ctim};
}

std::shared_ptr<const automation::RegistryKey> DriverRegistry::current() {
  if (holds_ > 0 && checked_) return snapshot_;
  // Stamped before reading: a change while reading makes the next call
  // read again.
  const FileStamp stamp = stampOf();
  if (snapshot_ == nullptr || !(stamp == stamp_)) {
    snapshot_ = std::make_shared<const automation::RegistryKey>(store_.read());
    stamp_ = stamp;
    modelKeys_.clear();
  }
  checked_ = holds_ > 0;
  return snapshot_;
}

const automation::RegistryKey* DriverRegistry::modelKey(const automation::RegistryKey& root,
                                                        std::int32_t modelId) {
  const bool cached = &root == snapshot_.get();  // the cache belongs to the latest snapshot
  if (cached) {
    if (const auto known = modelKeys_.find(modelId); known != modelKeys_.end()) return known->second;
  }
  const automation::RegistryKey* key = root.openKey(drivers::driverKeyPath(std::to_string(modelId)));
  if (cached) modelKeys_.emplace(modelId, key);
  return key;
}

DriverCreation DriverRegistry::createDriver(std::int32_t modelId) {
  std::shared_ptr<const automation::RegistryKey> root;
  try {
    root = current();
  } catch (const automation::RegistryError&) {
    return {nullptr, DriverFailure::registryUnreadable};
  }
  const automation::RegistryKey* key = modelKey(*root, modelId);
  if (key == nullptr) return {nullptr, DriverFailure::noKey};
  try {
    const std::optional<std::string> guid = key->readString("GUID");
    const std::optional<automation::ClassId> classId =
        guid ? automation::resolveClassText(*root, *guid) : std::nullopt;
    if (!classId) return {nullptr, DriverFailure::notCreatable};
    return {automation::createObjectAs<machine::IMachine>(store_, *root, *classId), DriverFailure::none};
  } catch (const std::exception&) {
    return {nullptr, DriverFailure::notCreatable};
  }
}

std::optional<std::string> DriverRegistry::modelName(std::int32_t modelId) {
  try {
    const auto root = current();
    const automation::RegistryKey* key = modelKey(*root, modelId);
    return key != nullptr ? key->readString("Name") : std::nullopt;
  } catch (const automation::RegistryError&) {
    return std::nullopt;
  }
}

std::vector<InstalledDriver> DriverRegistry::installed() {
  const auto root = current();
  std::vector<InstalledDriver> drivers;
  const automation::RegistryKey* machines = root->openKey(drivers::kMachinesKey);
  if (machines == nullptr) return drivers;
  for (const std::string& name : machines->subKeyNames()) {
    const std::optional<std::int32_t> id = modelIdOf(name);
    const std::optional<drivers::DriverKey> key = id ? drivers::readDriverKey(*root, name) : std::nullopt;
    if (!key) continue;
    drivers.push_back({*id, key->name, key->guid, key->description, key->manufacturerId, key->manufacturerName,
                       key->version, key->use232});
  }
  return drivers;
}

}  // namespace velmora::machines
