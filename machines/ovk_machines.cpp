// OvkMachines, the terminal collection behind IOvkMachines.
#include <algorithm>
#include <vector>

#include "automation/registry_store.h"
#include "machine/item_collection.h"
#include "machines/list_index.h"
#include "machines/mac_item.h"
#include "machines/machine_db.h"
#include "machines/machine_row.h"
#include "machines/machine_table.h"
#include "machines/machines_objects.h"
#include "machines/macs_error.h"
#include "machines/sorted_list.h"

namespace velmora::machines {
namespace {

// The key used by insertSorted and binaryFind; both depend on items_ staying ordered by machine
// number.
std::int32_t machineNoOf(TMacItem& item) { return item.MachineNo(); }

// The collection keeps its items sorted by machine number and shares one ListOrder with them. It
// is also its own enumerator: NewEnum returns this object, and the object walks the list with
// position_.
class TOvkMachines final : public IOvkMachines, public std::enable_shared_from_this<TOvkMachines> {
 public:
  static constexpr const char* kProgId = "Machines.OvkMachines";

  // The collection owns a registry built from the system store, the class list, its own
  // persistence object (used here to prepare the table) and a query over all machines.
  TOvkMachines()
      : registry_(std::make_shared<DriverRegistry>(automation::RegistryStore::system())),
        classes_(newRegisterMachines()),
        machineDB_(std::make_shared<TMachineDB>()),
        query_(kSelectAllMachines) {}

  // Clear detaches the items, so items still held elsewhere stop raising the flag of a list that
  // is gone.
  ~TOvkMachines() override { Clear(); }

  // --- the list ---------------------------------------------------------

  std::shared_ptr<automation::IEnumVariant> NewEnum() override { return shared_from_this(); }

  std::shared_ptr<IMacItem> Item(std::int32_t index) override {
    // items() sorts first when needed, so an index always counts in machine-number order.
    return items()[checkedIndex(index, items_.size(), kProgId)];
  }

  std::shared_ptr<IMacItem> Add(std::int32_t macNo, std::int32_t comNo, machine::MacType machType) override {
    // A duplicate machine number is refused before any item is built; on success lastError_ keeps
    // its previous value.
    if (IndexOf(macNo) >= 0) {
      lastError_ = msetMACNOEXIST;
      return nullptr;
    }
    // Numbered before it joins the list: its first number is no renumbering
    // (which would have the whole list sorted again).
    auto item = std::make_shared<TMacItem>(registry_);
    // The model is set first, before the other settings.
    item->setMacType(static_cast<std::int16_t>(machType));
    item->setMachineNo(macNo);
    item->setComNo(static_cast<std::uint8_t>(comNo));
    item->joinList(order_);
    // The new item goes straight to its sorted place, so the list never becomes stale from an Add.
    insertSorted(items_, item, machineNoOf);
    return item;
  }

  void Remove(std::int32_t index) override {
    // The index is checked against the sorted list so that it names the same item Item(index)
    // would return.
    const std::size_t at = checkedIndex(index, items().size(), kProgId);
    const auto position = items_.begin() + static_cast<std::ptrdiff_t>(at);
    (*position)->joinList(nullptr);
    items_.erase(position);
  }

  std::int32_t Count() override { return static_cast<std::int32_t>(items_.size()); }

  void Clear() override {
    for (const auto& item : items_) item->joinList(nullptr);
    items_.clear();
  }

  // Callers treat a negative result as not found.
  std::int32_t IndexOf(std::int32_t macNo) override { return binaryFind(items(), macNo, machineNoOf); }

  std::shared_ptr<IMacItem> FindMachine(std::int32_t macNo) override {
    const std::int32_t index = IndexOf(macNo);
    if (index < 0) {
      lastError_ = msetMACNONOTEXIST;
      return nullptr;
    }
    lastError_ = kCollectionSuccess;
    // IndexOf went through items(), which has already sorted, so the index is valid in items_ as
    // it stands.
    return items_[static_cast<std::size_t>(index)];
  }

  // The item moves to its new place in the list (see ListOrder).
  bool SetMachineNo(std::int32_t oldNo, std::int32_t newNo) override {
    const std::int32_t index = IndexOf(oldNo);
    if (index < 0) {
      lastError_ = msetMACNONOTEXIST;
      return false;
    }
    // This check also refuses renumbering an item to its own number: SetMachineNo(5, 5) finds 5
    // and reports msetMACNOEXIST.
    if (IndexOf(newNo) >= 0) {
      lastError_ = msetMACNOEXIST;
      return false;
    }
    // The item raises the shared flag, and the next items() call moves it to its new place.
    items_[static_cast<std::size_t>(index)]->setMachineNo(newNo);
    lastError_ = kCollectionSuccess;
    return true;
  }

  std::shared_ptr<IMacItem> FindByID(std::int32_t id) override {
    // A linear scan, since the list is sorted by number and not by ID; unsaved items all have ID
    // 0, so FindByID(0) returns the first of them.
    const auto found = std::find_if(items_.begin(), items_.end(), [id](const auto& item) { return item->ID() == id; });
    return found != items_.end() ? *found : nullptr;
  }

  bool RemoveByID(std::int32_t id) override {
    const auto found = std::find_if(items_.begin(), items_.end(), [id](const auto& item) { return item->ID() == id; });
    // Unlike the number-based lookups, RemoveByID leaves lastError_ unchanged.
    if (found == items_.end()) return false;
    (*found)->joinList(nullptr);
    items_.erase(found);
    return true;
  }

  // --- errors -----------------------------------------------------------

  std::int32_t LastError() override { return lastError_; }

  std::string LastErrorStr() override {
    const std::string_view text = collectionErrorText(lastError_);
    // Codes without a collection text, such as kNotConnected (2), show the text loadFailed stored.
    return text.empty() ? lastText_ : std::string(text);
  }

  // --- the driver registry ------------------------------------------------

  bool ClassIsSupport(std::int32_t machType) override {
    switch (registry_->createDriver(machType).failure) {  // released at once
      case DriverFailure::none:
        lastError_ = kCollectionSuccess;
        return true;
      case DriverFailure::notCreatable:
        lastError_ = msetCLASSNOTREG;
        return false;
      case DriverFailure::noKey:
      case DriverFailure::registryUnreadable:
        lastError_ = msetCLASSNOTSUPPORT;
        return false;
    }
    // Reached only for a failure value outside the enumerators listed above.
    return false;
  }

  std::string GetClassStr(machine::MacType machType) override {
    return registry_->modelName(machType).value_or("未知机型");
  }

  std::shared_ptr<IRegisterMachines> RegisterClasses() override { return classes_; }

  // If the registry throws partway through, classes_ keeps the entries added so far and the call
  // returns false.
  bool LoadSupportClass() override {
    try {
      classes_->Clear();
      for (const InstalledDriver& d : registry_->installed()) {
        classes_->Add(d.id, d.name, d.guid, d.description, d.manufacturerId, d.manufacturerName, d.use232,
                      d.version);
      }
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // --- the database -------------------------------------------------------

  std::shared_ptr<db::IDBConnection> DBConn() override { return connection_; }

  void setDBConn(std::shared_ptr<db::IDBConnection> value) override {
    connection_ = std::move(value);
    // The query and the persistence object move to the same connection, so prepareTable and the
    // select run on one database.
    query_.setActiveConnection(connection_ != nullptr ? connection_->Connection() : nullptr);
    machineDB_->setDBConn(connection_);
  }

  bool LoadFromDB(const std::shared_ptr<db::IDBConnection>& dbConn) override {
    try {
      // A connection handed in that is not open is reported as such: the
      // collection never reads through an older connection instead.
      if (dbConn != nullptr) {
        if (!dbConn->Connected()) return loadFailed(kNotConnected, "未连接数据库");
        setDBConn(dbConn);
      }
      // Reached both when no connection was handed in and when the handed-in one was set just
      // above.
      if (connection_ == nullptr) return loadFailed(kNoConnectionSet, "数据库对象尚未设置");
      if (!connection_->Connected()) return loadFailed(kNotConnected, "未连接数据库");
    } catch (const std::exception& e) {
      return loadFailed(kLoadException, e.what());
    }
    // The list is cleared only after the connection checks pass; a failed read after this point
    // leaves the list empty.
    Clear();
    try {
      const DriverRegistry::Hold oneReading(*registry_);
      // Creates the table on a new database, so the select that follows finds it.
      machineDB_->prepareTable();
      // Rows are collected apart from items_, which is replaced only after every row has been
      // read.
      std::vector<std::shared_ptr<TMacItem>> loaded;
      db::Recordset rows = query_.open();
      const MachineRowReader reader(rows);
      for (; !rows.eof(); rows.moveNext()) {
        auto item = newItem();
        // The ID is set before fill, since the reader's fill does not set it.
        item->setID(reader.id(rows));
        reader.fill(rows, *item);
        loaded.push_back(std::move(item));
      }
      rows.close();
      items_ = std::move(loaded);  // in the query's order, by MacNo
      // The fill calls renumber each loaded item and may raise the shared flag, but the rows
      // already arrive in MacNo order, so the flag is cleared without sorting.
      order_->stale = false;
    } catch (const std::exception& e) {
      return loadFailed(kLoadFailed, e.what());
    }
    lastText_.clear();
    lastError_ = kCollectionSuccess;
    return true;
  }

  // --- enumeration --------------------------------------------------------

  bool Next(std::uint32_t count, std::vector<automation::Variant>& items, std::uint32_t* fetched) override {
    // handOut reads from the sorted list starting at position_.
    return machine::handOut(this->items(), position_, count, items, fetched);
  }
  // position_ is not clamped to the list's size.
  void Skip(std::uint32_t count) override { position_ += count; }
  void Reset() override { position_ = 0; }
  std::shared_ptr<automation::IEnumVariant> Clone() override {
    // The clone is a separate ListEnumerator over this same collection.
    return std::make_shared<machine::ListEnumerator<TOvkMachines>>(shared_from_this());
  }

  // The items in machine-number order, sorted again first when an item
  // was renumbered.
  const std::vector<std::shared_ptr<TMacItem>>& items() const {
    // stable_sort keeps items with equal numbers in their current order; items_ is mutable so that
    // this const accessor can sort it.
    if (order_->stale) {
      std::stable_sort(items_.begin(), items_.end(),
                       [](const auto& a, const auto& b) { return a->MachineNo() < b->MachineNo(); });
      order_->stale = false;
    }
    return items_;
  }

 private:
  // Used by LoadFromDB; each item joins the list's flag at creation.
  std::shared_ptr<TMacItem> newItem() {
    auto item = std::make_shared<TMacItem>(registry_);
    item->joinList(order_);
    return item;
  }

  bool loadFailed(std::int32_t code, std::string text) {
    lastError_ = code;
    lastText_ = std::move(text);
    return false;
  }

  std::shared_ptr<DriverRegistry> registry_;
  std::shared_ptr<IRegisterMachines> classes_;
  std::shared_ptr<TMachineDB> machineDB_;
  db::Command query_;
  std::shared_ptr<db::IDBConnection> connection_;
  mutable std::vector<std::shared_ptr<TMacItem>> items_;
  // The single flag shared with every joined item.
  std::shared_ptr<ListOrder> order_ = std::make_shared<ListOrder>();
  std::int32_t lastError_ = 0;
  std::string lastText_;
  // The enumeration cursor used by Next, Skip and Reset, since NewEnum hands out this object
  // itself.
  std::uint64_t position_ = 0;
};

}  // namespace

// The factory hands out the collection through its interface.
std::shared_ptr<IOvkMachines> newOvkMachines() { return std::make_shared<TOvkMachines>(); }

}  // namespace velmora::machines
