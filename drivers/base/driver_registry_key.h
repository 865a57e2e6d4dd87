// The driver registry key: under SOFTWARE\Orvane\Velmora\Machines one
// subkey per installed driver, named by its model id, written when the
// driver library registers itself and read by the machine registry.
//
//   Name, Description      driver name and description
//   GUID                   class identifier of the driver class, in braces
//   Version                the library's file version
//   Path                   folder of the library file, ending in '/'
//   ManufacturerId         two-digit maker id
//   ManufacturerName       maker name
//   Use232 (number)        1 when the terminal can be driven over a
//                          serial line, else 0
//
// From a model id to a driver object: readDriverKey(root, model id) gives
// the key's GUID, createMachine(store, GUID) loads the plug-in that serves
// the class and returns the driver behind IMachine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/registry_key.h"
#include "automation/registry_store.h"
#include "machine/imachine.h"

namespace velmora::drivers {

inline constexpr const char* kMachinesKey = "SOFTWARE\\Orvane\\Velmora\\Machines";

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

// A driver object of the class named by `classText` (a class identifier or
// a ProgID registered in the store), asked for IMachine. Throws
// automation::ObjectCreationError.
std::shared_ptr<machine::IMachine> createMachine(const automation::RegistryStore& store,
                                                 std::string_view classText);

}  // namespace velmora::drivers
