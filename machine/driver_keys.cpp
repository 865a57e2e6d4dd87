/*
 * Stores and loads one driver's registration as named values under its model-id subkey of the
 * machines key. writeDriverKey creates or opens the subkey and writes each string plus Use232 as a
 * number. readDriverKey reads them all back and yields a DriverKey only when the subkey and every
 * value are present. deleteDriverKey removes the subkey and reports whether it was there.
 */
#include "machine/driver_keys.h"

namespace velmora::machine {

using namespace driver_values;

std::string driverKeyPath(std::string_view modelId) {
  // Example: model id "A1" gives kMachinesKey, then one backslash, then "A1".
  return std::string(kMachinesKey) + '\\' + std::string(modelId);
}

void writeDriverKey(automation::RegistryKey& root, std::string_view modelId, const DriverKey& values) {
  automation::RegistryKey& key = root.createKey(driverKeyPath(modelId));
  key.writeString(kName, values.name);
  key.writeString(kDescription, values.description);
  key.writeString(kGuid, values.guid);
  key.writeString(kVersion, values.version);
  key.writeString(kPath, values.path);
  key.writeString(kManufacturerId, values.manufacturerId);
  key.writeString(kManufacturerName, values.manufacturerName);
  // Written as 1 or 0; readDriverKey treats any nonzero number as true.
  key.writeDword(kUse232, values.use232 ? 1 : 0);
}

bool deleteDriverKey(automation::RegistryKey& root, std::string_view modelId) {
  return root.deleteKey(driverKeyPath(modelId));
}

std::optional<DriverKey> readDriverKey(const automation::RegistryKey& root, std::string_view modelId) {
  const automation::RegistryKey* key = root.openKey(driverKeyPath(modelId));
  if (key == nullptr) return std::nullopt;
  auto name = key->readString(kName);
  auto description = key->readString(kDescription);
  auto guid = key->readString(kGuid);
  auto version = key->readString(kVersion);
  auto path = key->readString(kPath);
  auto manufacturerId = key->readString(kManufacturerId);
  auto manufacturerName = key->readString(kManufacturerName);
  auto use232 = key->readDword(kUse232);
  // One absent value discards the whole entry instead of filling in a default.
  if (!name || !description || !guid || !version || !path || !manufacturerId || !manufacturerName ||
      !use232) {
    return std::nullopt;
  }
  return DriverKey{*name, *description, *guid, *version, *path, *manufacturerId, *manufacturerName,
                   *use232 != 0};
}

}  // namespace velmora::machine
