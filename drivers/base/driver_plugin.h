// What makes a driver library: its one driver class, derived from
// TBaseMachine, and the values it registers under. A driver library
// defines driverPlugin() once; the plug-in exports (factory and
// self-registration) come with the base, and the build supplies
// libraryFileVersion() (see velmora_add_driver in drivers/CMakeLists.txt).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "automation/class_id.h"
#include "drivers/base/base_machine.h"

namespace velmora::drivers {

struct DriverRegistration {
  std::string modelId;  // four digits: maker id and model
  std::string name;
  std::string description;
  bool use232 = true;
  std::string manufacturerName;
  std::string manufacturerId;  // two digits
  automation::ClassId classId;
};

struct DriverPlugin {
  DriverRegistration registration;
  std::string progId;  // "<library>.<class>"
  std::string threadingModel = "Both";
  std::function<std::shared_ptr<TBaseMachine>()> create;
};

// Defined once by every driver library.
const DriverPlugin& driverPlugin();

// The library's file version text, defined by the build.
const char* libraryFileVersion();

}  // namespace velmora::drivers
