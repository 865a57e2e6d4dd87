// The driver registry as this library reads it: the driver registry key
// (SOFTWARE\Orvane\Velmora\Machines\<model id>) of the registry store,
// from a model id to a driver object.
//
// The store is read once and read again only when its file has changed
// (the store replaces the file on every change), so that loading many
// terminals does not parse the file once per terminal. A collection and
// the items it makes share one DriverRegistry.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/registry_key.h"
#include "automation/registry_store.h"
#include "machine/imachine.h"

namespace velmora::machines {

enum class DriverFailure {
  none,
  registryUnreadable,  // the store file cannot be read
  noKey,               // no key for the model
  notCreatable,        // the key's class cannot be created as an IMachine
};

struct DriverCreation {
  std::shared_ptr<machine::IMachine> driver;
  DriverFailure failure = DriverFailure::none;
};

// One driver key as LoadSupportClass lists it.
struct InstalledDriver {
  std::int32_t id = 0;
  std::string name, guid, description, manufacturerId, manufacturerName, version;
  bool use232 = false;
};

class DriverRegistry {
 public:
  explicit DriverRegistry(automation::RegistryStore store);

  // While a Hold lives, the store is looked at once and that one reading
  // serves every lookup (a collection loading many terminals).
  class Hold {
   public:
    explicit Hold(DriverRegistry& registry) : registry_(registry) {
      if (registry_.holds_++ == 0) registry_.checked_ = false;
    }
    ~Hold() { --registry_.holds_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    DriverRegistry& registry_;
  };

  // A new driver object of the class registered for the model.
  DriverCreation createDriver(std::int32_t modelId);
  // The registered Name of the model; nothing when there is no key or no
  // Name.
  std::optional<std::string> modelName(std::int32_t modelId);
  // Every key whose name is a decimal number and that has all the values a
  // record needs, in the registry's order. Throws RegistryError when the
  // store cannot be read.
  std::vector<InstalledDriver> installed();

 private:
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& other) const;
  };

  FileStamp stampOf() const;
  // The tree of the store as it is now. Throws RegistryError.
  std::shared_ptr<const automation::RegistryKey> current();
  // The model's key in `root` (a snapshot from current()), or null.
  const automation::RegistryKey* modelKey(const automation::RegistryKey& root, std::int32_t modelId);

  automation::RegistryStore store_;
  std::shared_ptr<const automation::RegistryKey> snapshot_;
  FileStamp stamp_;
  std::unordered_map<std::int32_t, const automation::RegistryKey*> modelKeys_;  // of snapshot_
  int holds_ = 0;
  bool checked_ = false;  // the store was looked at since the first Hold began
};

}  // namespace velmora::machines
