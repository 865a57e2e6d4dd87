/*
 * Caches one parsed reading of the registry store and answers driver lookups from it. current()
 * stats the store file and reads it again only when the stamp differs; model() memoizes each
 * model's key within that reading; loadedClass() loads a model's class once per reading, after the
 * trust check. createDriver, modelName and installed each take the call lock and then go through
 * current(). A Hold lets current() stat the file only once while it lives.
 */
#include "machines/driver_registry.h"

#include <charconv>
#include <map>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "machine/driver_keys.h"

namespace velmora::machines {
namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A key name that is a decimal number: its value.
std::optional<std::int32_t> modelIdOf(const std::string& name) {
  std::int32_t id = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, id);
  // from_chars takes a leading minus but no plus or spaces, so "-5" gives -5, while "+5", " 5",
  // "12a" and values past the int32 range give nothing.
  if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

}  // namespace

// Two default stamps (stat failed both times) compare equal.
bool DriverRegistry::FileStamp::operator==(const FileStamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

DriverRegistry::DriverRegistry(automation::RegistryStore store) : store_(std::move(store)) {}

std::shared_ptr<DriverRegistry> DriverRegistry::shared() {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<DriverRegistry>> byStore;  // the store may be chosen per process
  // The store is resolved on every call and its file path keys the map, so each store file gets
  // its own registry.
  automation::RegistryStore store = automation::RegistryStore::system();
  std::lock_guard lock(mutex);
  std::shared_ptr<DriverRegistry>& registry = byStore[store.file()];
  if (registry == nullptr) {
    registry = std::make_shared<DriverRegistry>(std::move(store));
    // Only registries made here get a call lock; one a collection builds directly has none, and
    // its calls are not serialized.
    registry->callLock_ = std::make_unique<std::mutex>();
  }
  return registry;
}

std::unique_lock<std::mutex> DriverRegistry::lockForCall() {
  return callLock_ != nullptr ? std::unique_lock(*callLock_) : std::unique_lock<std::mutex>();
}

DriverRegistry::FileStamp DriverRegistry::stampOf() const {
  struct stat file {};
  if (::stat(store_.file().c_str(), &file) != 0) return {};
  return {true, file.st_dev, file.st_ino, file.st_size, file.st_mtim, file.st_ctim};
}

const automation::RegistryKey& DriverRegistry::current() {
  // Under a Hold, once the store was looked at, neither the stat nor the trust check is repeated:
  // a Hold over 40 terminal loads stats the file once.
  if (holds_ > 0 && checked_) return *snapshot_;
  // Stamped before reading: a change while reading makes the next call
  // read again.
  const FileStamp stamp = stampOf();
  if (snapshot_ == nullptr || !(stamp == stamp_)) {
    // If read() throws, snapshot_ and stamp_ keep their old values, so the next call tries again.
    snapshot_ = std::make_unique<const automation::RegistryKey>(store_.read());
    stamp_ = stamp;
    // The cached models hold key pointers into the replaced snapshot and must go with it.
    models_.clear();
    lastModel_ = nullptr;
  }
  distrust_ = store_.distrustReason();
  // Outside a Hold checked_ stays false, so every call stats again.
  checked_ = holds_ > 0;
  return *snapshot_;
}

DriverRegistry::Model& DriverRegistry::model(std::int32_t modelId) {
  if (lastModel_ != nullptr && lastModelId_ == modelId) return *lastModel_;  // rows come in runs of one model
  // A model without a key is cached too (key null), so an unknown id is not looked up again in
  // this reading.
  const auto [known, added] = models_.try_emplace(modelId);
  if (added) known->second.key = snapshot_->openKey(machine::driverKeyPath(std::to_string(modelId)));
  lastModelId_ = modelId;
  // unordered_map keeps element addresses across later insertions, so this stays valid until
  // models_ is cleared.
  lastModel_ = &known->second;
  return known->second;
}

const automation::LoadedClass& DriverRegistry::loadedClass(Model& model) {
  // Checked before the cache, so a store distrusted after a class was loaded still blocks
  // creation.
  if (distrust_) {
    throw automation::ObjectCreationError(automation::CreationFailure::untrustedStore,
                                          "refusing the registry store: " + *distrust_);
  }
  if (model.loaded) return *model.loaded;
  const std::optional<std::string> guid = model.key->readString(machine::driver_values::kGuid);
  const std::optional<automation::ClassId> classId =
      guid ? automation::resolveClassText(*snapshot_, *guid) : std::nullopt;
  if (!classId) {
    throw automation::ObjectCreationError(automation::CreationFailure::classNotRegistered,
                                          "the driver key names no class");
  }
  // When loadClass throws, loaded stays empty and the next call tries again.
  model.loaded = automation::loadClass(store_, *snapshot_, *classId);  // only what loaded is kept
  return *model.loaded;
}

DriverCreation DriverRegistry::createDriver(std::int32_t modelId) {
  const auto lock = lockForCall();
  try {
    current();
  } catch (const automation::RegistryError&) {
    return {nullptr, DriverFailure::registryUnreadable};
  }
  Model& found = model(modelId);
  if (found.key == nullptr) return {nullptr, DriverFailure::noKey};
  try {
    const automation::LoadedClass& loaded = loadedClass(found);
    return {automation::interfaceOf<machine::IMachine>(loaded.create(), loaded.classId()), DriverFailure::none};
  } catch (const std::exception&) {
    return {nullptr, DriverFailure::notCreatable};
  }
}

std::optional<std::string> DriverRegistry::modelName(std::int32_t modelId) {
  const auto lock = lockForCall();
  try {
    current();
    const automation::RegistryKey* key = model(modelId).key;
    return key != nullptr ? key->readString(machine::driver_values::kName) : std::nullopt;
  } catch (const automation::RegistryError&) {
    return std::nullopt;
  }
}

std::vector<InstalledDriver> DriverRegistry::installed() {
  const auto lock = lockForCall();
  // Unlike the other calls, a RegistryError from current() propagates here.
  const automation::RegistryKey& root = current();
  std::vector<InstalledDriver> drivers;
  const automation::RegistryKey* machines = root.openKey(machine::kMachinesKey);
  if (machines == nullptr) return drivers;
  for (const std::string& name : machines->subKeyNames()) {
    const std::optional<std::int32_t> id = modelIdOf(name);
    // Non-numeric names are skipped unread; keys lacking a needed value are skipped too.
    const std::optional<machine::DriverKey> key = id ? machine::readDriverKey(root, name) : std::nullopt;
    if (!key) continue;
    drivers.push_back({*id, key->name, key->guid, key->description, key->manufacturerId, key->manufacturerName,
                       key->version, key->use232});
  }
  return drivers;
}

}  // namespace velmora::machines
