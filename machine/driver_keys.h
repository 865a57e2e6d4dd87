// The driver registry key, the contract between the driver libraries that
// write it when they register themselves and the machine registry that
// reads it: under SOFTWARE\Orvane\Velmora\Machines one subkey per installed
// driver, named by its model id.
//
//   Name, Description      driver name and description
//   GUID                   class identifier of the driver class, in braces
//   Version                the library's file version
//   Path                   folder of the library file, ending in '/'
//   ManufacturerId         two-digit maker id
//   ManufacturerName       maker name
//   Use232 (number)        1 when the terminal can be driven over a
//                          serial line, else 0
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/registry_key.h"

namespace velmora::machine {

inline constexpr const char* kMachinesKey = "SOFTWARE\\Orvane\\Velmora\\Machines";

namespace driver_values {
inline constexpr const char* kName = "Name";
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kGuid = "GUID";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kManufacturerId = "ManufacturerId";
inline constexpr const char* kManufacturerName = "ManufacturerName";
inline constexpr const char* kUse232 = "Use232";
}  // namespace driver_values

// "SOFTWARE\Orvane\Velmora\Machines\<model id>"
std::string driverKeyPath(std::string_view modelId);

struct DriverKey {
  std::string name;
  std::string description;
  std::string guid;
  std::string version;
  std::string path;
  std::string manufacturerId;
  std::string manufacturerName;
  bool use232 = false;
};

// Opens (creating it if needed) the model's key and writes every value.
void writeDriverKey(automation::RegistryKey& root, std::string_view modelId, const DriverKey& values);

// Removes the model's key; false when it was not there.
bool deleteDriverKey(automation::RegistryKey& root, std::string_view modelId);

// The model's key, or nothing when the key or one of its values is
// missing.
std::optional<DriverKey> readDriverKey(const automation::RegistryKey& root, std::string_view modelId);

}  // namespace velmora::machine
