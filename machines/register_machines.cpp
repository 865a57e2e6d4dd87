// RegisterMachine, one installed driver, and RegisterMachines, the list of
// them sorted by model id.
#include <vector>

#include "machine/item_collection.h"
#include "machines/list_index.h"
#include "machines/machines_objects.h"
#include "machines/sorted_list.h"

namespace velmora::machines {
namespace {

// Each getter returns its field and each setter overwrites it, with no checks. The list keeps
// records sorted by ID only at insertion, so calling setID on a record already in a list does not
// move it, and a binary search on that list may then miss it.
class TRegisterMachine final : public IRegisterMachine {
 public:
  std::int32_t ID() override { return id_; }
  void setID(std::int32_t value) override { id_ = value; }
  std::string Name() override { return name_; }
  void setName(const std::string& value) override { name_ = value; }
  std::string GUID() override { return guid_; }
  void setGUID(const std::string& value) override { guid_ = value; }
  std::string Description() override { return description_; }
  void setDescription(const std::string& value) override { description_ = value; }
  std::string ManufacturerId() override { return manufacturerId_; }
  void setManufacturerId(const std::string& value) override { manufacturerId_ = value; }
  std::string ManufacturerName() override { return manufacturerName_; }
  void setManufacturerName(const std::string& value) override { manufacturerName_ = value; }
  bool Use232() override { return use232_; }
  void setUse232(bool value) override { use232_ = value; }
  std::string Version() override { return version_; }
  void setVersion(const std::string& value) override { version_ = value; }

 private:
  std::int32_t id_ = 0;
  std::string name_, guid_, description_, manufacturerId_, manufacturerName_, version_;
  bool use232_ = false;
};

// The key used by insertSorted and binaryFind, so records_ stays ordered by ID, smallest first.
std::int32_t idOf(IRegisterMachine& record) { return record.ID(); }

class TRegisterMachines final : public IRegisterMachines,
                                public std::enable_shared_from_this<TRegisterMachines> {
 public:
  static constexpr const char* kProgId = "Machines.RegisterMachines";

  // The collection is its own enumerator here, so every caller of NewEnum shares the one
  // position_. Clone is the call that gives an enumerator with a separate object.
  std::shared_ptr<automation::IEnumVariant> NewEnum() override { return shared_from_this(); }

  // Picks by position in ID order, not by ID. The index is first passed through checkedIndex with
  // the list size and kProgId.
  std::shared_ptr<IRegisterMachine> Item(std::int32_t index) override {
    return records_[checkedIndex(index, records_.size(), kProgId)];
  }

  std::shared_ptr<IRegisterMachine> Add(std::int32_t id, const std::string& name, const std::string& guid,
                                        const std::string& description, const std::string& manufacturerId,
                                        const std::string& manufacturerName, bool use232,
                                        const std::string& version) override {
    // A duplicate ID returns nullptr before any record is built, so the stored record keeps its
    // old values.
    if (binaryFind(records_, id, idOf) >= 0) return nullptr;
    auto record = newRegisterMachine();
    record->setID(id);
    record->setName(name);
    record->setGUID(guid);
    record->setDescription(description);
    record->setManufacturerId(manufacturerId);
    record->setManufacturerName(manufacturerName);
    record->setUse232(use232);
    record->setVersion(version);
    // With IDs 3 and 7 stored, adding 5 scans back past 7 (not smaller than 5) and stops at 3, so
    // it lands at index 1.
    insertSorted(records_, record, idOf);
    return record;
  }

  // Removes by position, so the index is checked before erasing.
  void Remove(std::int32_t index) override {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(checkedIndex(index, records_.size(), kProgId)));
  }

  std::int32_t Count() override { return static_cast<std::int32_t>(records_.size()); }
  void Clear() override { records_.clear(); }

  // Absent IDs give nullptr rather than an error.
  std::shared_ptr<IRegisterMachine> GetItemWithID(std::int32_t id) override {
    const std::int32_t index = binaryFind(records_, id, idOf);
    return index >= 0 ? records_[static_cast<std::size_t>(index)] : nullptr;
  }

  void RemoveItemWithID(std::int32_t id) override {
    const std::int32_t index = binaryFind(records_, id, idOf);
    // An ID that is not present is ignored without any signal.
    if (index >= 0) records_.erase(records_.begin() + index);
  }

  bool Next(std::uint32_t count, std::vector<automation::Variant>& items, std::uint32_t* fetched) override {
    return machine::handOut(records_, position_, count, items, fetched);
  }
  // Skip and Reset only move the shared position_, which Next passes to handOut.
  void Skip(std::uint32_t count) override { position_ += count; }
  void Reset() override { position_ = 0; }
  std::shared_ptr<automation::IEnumVariant> Clone() override {
    // The enumerator holds a shared_ptr to this list, which keeps it alive. shared_from_this
    // requires that the list is owned by a shared_ptr, which newRegisterMachines ensures.
    return std::make_shared<machine::ListEnumerator<TRegisterMachines>>(shared_from_this());
  }

  const std::vector<std::shared_ptr<IRegisterMachine>>& items() const { return records_; }

 private:
  std::vector<std::shared_ptr<IRegisterMachine>> records_;
  // Cursor for Next, Skip and Reset, shared by every NewEnum caller.
  std::uint64_t position_ = 0;
};

}  // namespace

std::shared_ptr<IRegisterMachine> newRegisterMachine() { return std::make_shared<TRegisterMachine>(); }
// Built with make_shared, as NewEnum and Clone need shared_from_this to work.
std::shared_ptr<IRegisterMachines> newRegisterMachines() { return std::make_shared<TRegisterMachines>(); }

}  // namespace velmora::machines
