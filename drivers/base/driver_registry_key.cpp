#include "drivers/base/driver_registry_key.h"

#include "automation/object_creation.h"
#include "automation/server_registration.h"

namespace velmora::drivers {

std::string driverKeyPath(std::string_view modelId) {
  return std::string(kMachinesKey) + '\\' + std::string(modelId);
}

void writeDriverKey(automation::RegistryKey& root, std::string_view modelId, const DriverKey& values) {
  automation::RegistryKey& key = root.createKey(driverKeyPath(modelId));
  key.writeString("Name", values.name);
  key.writeString("Description", values.description);
  key.writeString("GUID", values.guid);
  key.writeString("Version", values.version);
  key.writeString("Path", values.path);
  key.writeString("ManufacturerId", values.manufacturerId);
  key.writeString("ManufacturerName", values.manufacturerName);
  key.writeDword("Use232", values.use232 ? 1 : 0);
}

bool deleteDriverKey(automation::RegistryKey& root, std::string_view modelId) {
  return root.deleteKey(driverKeyPath(modelId));
}

std::optional<DriverKey> readDriverKey(const automation::RegistryKey& root, std::string_view modelId) {
  const automation::RegistryKey* key = root.openKey(driverKeyPath(modelId));
  if (key == nullptr) return std::nullopt;
  auto name = key->readString("Name");
  auto description = key->readString("Description");
  auto guid = key->readString("GUID");
  auto version = key->readString("Version");
  auto path = key->readString("Path");
  auto manufacturerId = key->readString("ManufacturerId");
  auto manufacturerName = key->readString("ManufacturerName");
  auto use232 = key->readDword("Use232");
  if (!name || !description || !guid || !version || !path || !manufacturerId || !manufacturerName ||
      !use232) {
    return std::nullopt;
  }
  return DriverKey{*name, *description, *guid, *version, *path, *manufacturerId, *manufacturerName,
                   *use232 != 0};
}

std::shared_ptr<machine::IMachine> createMachine(const automation::RegistryStore& store,
                                                 std::string_view classText) {
  using automation::CreationFailure;
  using automation::ObjectCreationError;
  std::optional<automation::ClassId> classId;
  try {
    classId = automation::resolveClassText(store.read(), classText);
  } catch (const automation::RegistryError& e) {
    throw ObjectCreationError(CreationFailure::classNotRegistered, e.what());
  }
  if (!classId) {
    throw ObjectCreationError(CreationFailure::classNotRegistered,
                              "no class \"" + std::string(classText) + "\" is registered");
  }
  return automation::createObjectAs<machine::IMachine>(store, *classId);
}

}  // namespace velmora::drivers
