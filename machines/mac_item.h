// TMacItem, the terminal item behind IMacItem (not exported). A
// collection makes its items with its own driver registry and tells them
// the order flag of its list, which an item raises when its machine number
// changes so that the list sorts itself again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machines/driver_registry.h"
#include "machines/imac_item.h"
#include "machines/imachine_db.h"

namespace velmora::machines {

// Raised when an item of a sorted list changes its machine number.
struct ListOrder {
  // One ListOrder is shared through a shared_ptr by a collection and all of its joined items. The
  // collection's items() sorts the list and clears the flag, and LoadFromDB clears it after
  // reading rows already ordered by MacNo.
  bool stale = false;
};

// An item derives from enable_shared_from_this, so it has to be owned by a shared_ptr; the
// collection creates its items with make_shared.
class TMacItem final : public IMacItem, public std::enable_shared_from_this<TMacItem> {
 public:
  static constexpr const char* kProgId = "Machines.MacItem";

  explicit TMacItem(std::shared_ptr<DriverRegistry> registry);
  ~TMacItem() override;

  // Passing nullptr detaches the item, as Remove, RemoveByID and Clear do, so an item taken out of
  // a list no longer marks that list for sorting.
  void joinList(std::shared_ptr<ListOrder> order) { listOrder_ = std::move(order); }

  std::int32_t MachineNo() override { return machineNo_; }
  void setMachineNo(std::int32_t value) override;
  std::uint8_t ComNo() override { return comNo_; }
  void setComNo(std::uint8_t value) override;
  std::int32_t ComSpeed() override { return comSpeed_; }
  void setComSpeed(std::int32_t value) override;
  std::string IP() override { return ip_; }
  void setIP(std::string value) override;
  std::string PC_Name() override { return pcName_; }
  void setPC_Name(std::string value) override;
  std::string PC_Path() override { return pcPath_; }
  void setPC_Path(std::string value) override;
  std::string LastReadTime() override { return lastReadTime_; }
  void setLastReadTime(std::string value) override;
  std::string MacName() override { return macName_; }
  // The inline setters store the value as given; the list's order depends only on MachineNo, so
  // none of them touch listOrder_.
  void setMacName(std::string value) override { macName_ = std::move(value); }
  std::string Address() override { return address_; }
  void setAddress(std::string value) override { address_ = std::move(value); }
  std::string Description() override { return description_; }
  void setDescription(std::string value) override { description_ = std::move(value); }
  std::uint8_t IOType() override { return ioType_; }
  void setIOType(std::uint8_t value) override { ioType_ = value; }
  std::int32_t ID() override { return id_; }
  // An item read from the table gets its ID from the row, and a new item gets its ID from
  // TMachineDB::Save after the commit; an unsaved item keeps 0.
  void setID(std::int32_t value) override { id_ = value; }
  std::int16_t MacType() override { return model_; }
  void setMacType(std::int16_t value) override;
  bool ChangeMacType(std::int16_t machType) override;
  // The driver may be null; command then reports 3011 rather than calling through it.
  std::shared_ptr<machine::IMachine> Machine() override { return driver_; }
  std::int32_t LastError() override { return lastError_; }
  std::string LastErrorStr() override;

  std::shared_ptr<db::IDBProxy> DBProxy() override { return dbProxy_; }
  void setDBProxy(std::shared_ptr<db::IDBProxy> value) override;
  bool Load() override;
  bool Save() override;
  bool Delete() override;

// Each generated Can method passes the driver's Can member of the same name to capability.
// VELMORA_LEADING_CAPABILITIES applies this same macro, and the #undef keeps the macro from
// reaching other code.
#define VELMORA_ITEM_CAPABILITY(Command) \
  bool Can##Command() override { return capability(&machine::IMachine::Can##Command); }
  VELMORA_LEADING_CAPABILITIES(VELMORA_ITEM_CAPABILITY)
  VELMORA_ITEM_CAPABILITY(DownLoadMsg) VELMORA_ITEM_CAPABILITY(CheckComm) VELMORA_ITEM_CAPABILITY(SetMacInfo)
  VELMORA_ITEM_CAPABILITY(PowerOn) VELMORA_ITEM_CAPABILITY(PowerOff) VELMORA_ITEM_CAPABILITY(SetKQMode)
  VELMORA_ITEM_CAPABILITY(GetKQMode) VELMORA_ITEM_CAPABILITY(CollectResumeData)
  bool CanDownloadSomeoneData() override;
#undef VELMORA_ITEM_CAPABILITY

  bool SetDateTime(const std::string& macDateTime, bool useSysDT) override;
  bool GetDateTime(std::string& macDateTime) override;
  bool SetMacNo(std::int32_t newMacNo) override;
  bool CollectData(const std::string& filePath) override;
  bool CollectSpecifyData(const std::string& specifyList, const std::string& filePath) override;
  bool CollectResumeData(std::int32_t resumeCount, const std::string& filePath) override;
  bool ResumePrevData(std::int32_t resumeCount) override;
  bool ResumeAllData() override;
  bool CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo, const std::shared_ptr<IStafNoItems>& aryStafNo,
              std::int32_t& cpFPNum, std::int32_t& cpCardNum) override;
  bool UpLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum, std::int32_t& cpCardNum) override;
  bool DownLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                  std::int32_t& cpCardNum) override;
  bool ClearData() override;
  bool DownLoadPerData(const std::shared_ptr<IStafItems>& stafs) override;
  bool DownloadSomeoneData(const std::shared_ptr<IStafItems>& stafs) override;
  bool InitMac() override;
  bool DownLoadMsg(const std::shared_ptr<IMsgItems>& msgRec) override;
  bool CheckComm() override;
  bool SetMacInfo(const std::string& info) override;
  bool PowerOn() override;
  bool PowerOff() override;
  bool SetKQMode(KQModeEnum kqMode) override;
  bool GetKQMode(KQModeEnum& kqMode) override;

 private:
  // Takes a pointer to one of the driver's Can members, so a single body serves every generated
  // Can method.
  bool capability(bool (machine::IMachine::*can)());
  // Runs a command on the driver: 3011 without one, else the driver's
  // result with its LastError copied.
  template <typename Call>
  bool command(Call call);
  // Stores the driver's LastError after a setting was written to it.
  void copyDriverError() { lastError_ = driver_->LastError(); }
  // Declared const, so handing settings to a driver for machType leaves the item's own fields
  // unchanged.
  void handSettingsTo(machine::IMachine& driver, std::int16_t machType) const;
  // The member pointer matches IMachineDB's Load and Save, which take the item itself;
  // IMachineDB's Delete takes an ID and does not fit this signature.
  bool withPersistence(bool (IMachineDB::*operation)(const std::shared_ptr<IMacItem>&));

  std::shared_ptr<DriverRegistry> registry_;
  std::shared_ptr<ListOrder> listOrder_;
  std::int32_t id_ = 0;
  // A new item starts as machine 1 on port 1 at 9600.
  std::int32_t machineNo_ = 1;
  std::string macName_;
  std::int16_t model_ = 1000;  // names no installed driver
  std::uint8_t comNo_ = 1;
  std::int32_t comSpeed_ = 9600;
  std::uint8_t ioType_ = 2;
  std::string address_;
  std::string pcPath_;
  std::string pcName_;
  std::string ip_;
  std::string lastReadTime_;
  std::string description_;
  std::shared_ptr<IMachineDB> dbProxy_;
  std::shared_ptr<machine::IMachine> driver_;
  // The stored code can come from the item or from its driver; LastErrorStr shows the item's text
  // when itemErrorText has one, and the driver's text otherwise.
  std::int32_t lastError_ = 0;
};

}  // namespace velmora::machines
