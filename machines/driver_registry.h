// The driver registry as this library reads it: the driver registry key
// (SOFTWARE\Orvane\Velmora\Machines\<model id>) of the registry store,
// from a model id to a driver object.
//
// The store is read once and read again only when its file has changed
// (the store replaces the file on every change), so that loading many
// terminals does not parse the file once per terminal; a model's class is
// found and loaded once per reading, and the store's trust is checked each
// time the store is looked at. A collection and the items it makes share
// one DriverRegistry.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/object_creation.h"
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
  // A registry for one user at a time (a collection and its items).
  explicit DriverRegistry(automation::RegistryStore store);

  // The registry of the process's store that items made on their own
  // share, so that each does not read the store again; it may be used from
  // any thread (its calls take a lock). Holds are not for it.
  static std::shared_ptr<DriverRegistry> shared();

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

  // What the latest snapshot says of one model: its key and, once a driver
  // of it was made, its loaded class.
  struct Model {
    const automation::RegistryKey* key = nullptr;
    std::optional<automation::LoadedClass> loaded;
  };

  FileStamp stampOf() const;
  // Brings the snapshot and the trust check up to date with the store and
  // answers the snapshot (valid until the next call). Throws RegistryError.
  const automation::RegistryKey& current();
  // The model as the snapshot has it.
  Model& model(std::int32_t modelId);
  // The class registered for the model; throws ObjectCreationError.
  const automation::LoadedClass& loadedClass(Model& model);

  std::unique_lock<std::mutex> lockForCall();

  automation::RegistryStore store_;
  std::unique_ptr<std::mutex> callLock_;  // the shared registry's only
  std::unique_ptr<const automation::RegistryKey> snapshot_;
  FileStamp stamp_;
  std::optional<std::string> distrust_;  // why the store may not decide what code is loaded
  std::unordered_map<std::int32_t, Model> models_;  // of snapshot_
  Model* lastModel_ = nullptr;                      // the one asked for last, in models_
  std::int32_t lastModelId_ = 0;
  int holds_ = 0;
  bool checked_ = false;  // the store was looked at since the first Hold began
};

}  // namespace velmora::machines
