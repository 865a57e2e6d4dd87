/*
 * Implements IMacItem as TMacItem. The item keeps its own copy of every setting and holds a driver
 * made through a DriverRegistry plus an optional IMachineDB proxy. Setters store the value and
 * also write it to the driver where the driver has that setting. ChangeMacType builds a new driver
 * and hands it the settings, and only then replaces the old one. Commands pass through command(),
 * which supplies the item's machine number and copies the driver's LastError; capabilities pass
 * through capability().
 */
#include "machines/mac_item.h"

#include "automation/automation_error.h"
#include "machines/machines_objects.h"
#include "machines/macs_error.h"

namespace velmora::machines {

TMacItem::TMacItem(std::shared_ptr<DriverRegistry> registry) : registry_(std::move(registry)) {}

TMacItem::~TMacItem() = default;

// --- settings ---------------------------------------------------------

void TMacItem::setMachineNo(std::int32_t value) {
  // Marks the list order stale only when the number really changes, so the collection can re-sort;
  // an item in no list has no listOrder_.
  if (value != machineNo_ && listOrder_ != nullptr) listOrder_->stale = true;
  machineNo_ = value;
  // Without a driver only the item's value changes, and LastError is left as it was.
  if (driver_ == nullptr) return;
  driver_->setMachineNo(value);
  copyDriverError();
}

void TMacItem::setComNo(std::uint8_t value) {
  comNo_ = value;
  if (driver_ == nullptr) return;
  driver_->setComNo(value);
  copyDriverError();
}

void TMacItem::setComSpeed(std::int32_t value) {
  comSpeed_ = value;
  if (driver_ == nullptr) return;
  driver_->setComSpeed(value);
  copyDriverError();
}

// Written to the driver before the move, which would leave value empty.
void TMacItem::setIP(std::string value) {
  if (driver_ != nullptr) driver_->setIP(value);
  ip_ = std::move(value);
}

void TMacItem::setPC_Name(std::string value) {
  if (driver_ != nullptr) driver_->setPC_Name(value);
  pcName_ = std::move(value);
}

void TMacItem::setPC_Path(std::string value) {
  if (driver_ != nullptr) driver_->setPC_Path(value);
  pcPath_ = std::move(value);
}

void TMacItem::setLastReadTime(std::string value) {
  if (driver_ != nullptr) driver_->setLastReadTime(value);
  lastReadTime_ = std::move(value);
}

// --- model and driver -------------------------------------------------

void TMacItem::handSettingsTo(machine::IMachine& driver, std::int16_t machType) const {
  // Runs on the new driver before it replaces the old one, so a setter that throws leaves the
  // item's driver and model untouched.
  driver.setMachineNo(machineNo_);
  driver.setComNo(comNo_);
  driver.setComSpeed(comSpeed_);
  driver.setIP(ip_);
  driver.setPC_Name(pcName_);
  driver.setPC_Path(pcPath_);
  driver.setPC_Name(pcName_);
  driver.SetMacType(static_cast<machine::MacType>(machType));
}

bool TMacItem::ChangeMacType(std::int16_t machType) {
  DriverCreation created = registry_->createDriver(machType);
  // Every failure keeps the old driver and model; a missing key and an uncreatable class both give
  // msetCLASSNOTSUPPORT.
  switch (created.failure) {
    case DriverFailure::none:
      break;
    case DriverFailure::registryUnreadable:
      lastError_ = kRegistryUnreadable;
      return false;
    case DriverFailure::noKey:
    case DriverFailure::notCreatable:
      lastError_ = msetCLASSNOTSUPPORT;
      return false;
  }
  try {
    handSettingsTo(*created.driver, machType);
  } catch (const std::exception&) {
    lastError_ = msetCLASSNOTSUPPORT;
    return false;
  }
  driver_ = std::move(created.driver);  // the old driver goes
  // model_ and LastError change only once the new driver is in place.
  model_ = machType;
  lastError_ = 0;
  return true;
}

// The model written is the terminal's model whether or not a driver serves
// it here: a terminal read from the database keeps its model, and saving it
// again does not overwrite the row's model. Without a driver for it the
// item has none (never one of another model).
void TMacItem::setMacType(std::int16_t value) {
  if (ChangeMacType(value)) return;
  // LastError stays as ChangeMacType set it: writing 99 with no key for 99 leaves model_ 99, no
  // driver and msetCLASSNOTSUPPORT.
  model_ = value;
  driver_.reset();
}

std::string TMacItem::LastErrorStr() {
  // An empty text from itemErrorText hands the choice to the driver's own text, or to a fixed text
  // when there is no driver.
  const std::string_view text = itemErrorText(lastError_);
  if (!text.empty()) return std::string(text);
  return driver_ != nullptr ? driver_->LastErrorStr() : "设备对象尚未建立";
}

// --- persistence ------------------------------------------------------

void TMacItem::setDBProxy(std::shared_ptr<db::IDBProxy> value) {
  if (value == nullptr) {
    dbProxy_.reset();
    return;
  }
  // A proxy that is not an IMachineDB throws and the previous proxy stays.
  auto machineDB = std::dynamic_pointer_cast<IMachineDB>(value);
  if (machineDB == nullptr) {
    throw automation::AutomationError(kProgId, "DBProxy: the object is not a MachineDB (no IMachineDB)");
  }
  dbProxy_ = std::move(machineDB);
}

// Load and Save share this path; with a proxy, lastError_ is not touched and the proxy's own
// LastError tells the outcome.
bool TMacItem::withPersistence(bool (IMachineDB::*operation)(const std::shared_ptr<IMacItem>&)) {
  if (dbProxy_ == nullptr) {
    lastError_ = msetDBProxyNotSet;
    return false;
  }
  // Needs the item to be owned by a shared_ptr, as newMacItem makes it.
  return ((*dbProxy_).*operation)(shared_from_this());
}

bool TMacItem::Load() { return withPersistence(&IMachineDB::Load); }
bool TMacItem::Save() { return withPersistence(&IMachineDB::Save); }

bool TMacItem::Delete() {
  if (dbProxy_ == nullptr) {
    lastError_ = msetDBProxyNotSet;
    return false;
  }
  // Takes the item's ID rather than the item, so it cannot use withPersistence.
  return dbProxy_->Delete(id_);
}

// --- capabilities and commands -----------------------------------------

bool TMacItem::capability(bool (machine::IMachine::*can)()) {
  if (driver_ == nullptr) {
    lastError_ = msetMacObjectNotCreate;
    return false;
  }
  // An exception from the driver passes through with lastError_ unchanged; only
  // CanDownloadSomeoneData catches it.
  const bool answer = ((*driver_).*can)();
  lastError_ = 0;
  return answer;
}

bool TMacItem::CanDownloadSomeoneData() {
  // Any std::exception from the driver becomes false with msetCLASSNOTSUPPORT.
  try {
    return capability(&machine::IMachine::CanDownloadSomeoneData);
  } catch (const std::exception&) {
    lastError_ = msetCLASSNOTSUPPORT;
    return false;
  }
}

template <typename Call>
bool TMacItem::command(Call call) {
  if (driver_ == nullptr) {
    lastError_ = msetMacObjectNotCreate;
    return false;
  }
  const bool result = call(*driver_);
  copyDriverError();
  return result;
}

bool TMacItem::SetDateTime(const std::string& macDateTime, bool useSysDT) {
  return command([&](machine::IMachine& d) { return d.SetDateTime(machineNo_, macDateTime, useSysDT); });
}

bool TMacItem::GetDateTime(std::string& macDateTime) {
  return command([&](machine::IMachine& d) { return d.GetDateTime(machineNo_, macDateTime); });
}

// Renumbers the terminal from machineNo_ to newMacNo; machineNo_ itself keeps its value.
bool TMacItem::SetMacNo(std::int32_t newMacNo) {
  return command([&](machine::IMachine& d) { return d.SetMacNo(machineNo_, newMacNo); });
}

bool TMacItem::CollectData(const std::string& filePath) {
  return command([&](machine::IMachine& d) { return d.CollectData(machineNo_, filePath); });
}

bool TMacItem::CollectSpecifyData(const std::string& specifyList, const std::string& filePath) {
  return command([&](machine::IMachine& d) { return d.CollectSpecifyData(machineNo_, specifyList, filePath); });
}

bool TMacItem::CollectResumeData(std::int32_t resumeCount, const std::string& filePath) {
  return command([&](machine::IMachine& d) { return d.CollectResumeData(machineNo_, resumeCount, filePath); });
}

bool TMacItem::ResumePrevData(std::int32_t resumeCount) {
  return command([&](machine::IMachine& d) { return d.ResumePrevData(machineNo_, resumeCount); });
}

bool TMacItem::ResumeAllData() {
  return command([&](machine::IMachine& d) { return d.ResumeAllData(machineNo_); });
}

bool TMacItem::CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
                      const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
                      std::int32_t& cpCardNum) {
  // Both numbers are passed as given; the item's own number is not used.
  return command(
      [&](machine::IMachine& d) { return d.CopyFP(sourMacNo, destMacNo, aryStafNo, cpFPNum, cpCardNum); });
}

bool TMacItem::UpLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum, std::int32_t& cpCardNum) {
  return command([&](machine::IMachine& d) { return d.UpLoadFP(machineNo_, fpRecs, cpFPNum, cpCardNum); });
}

bool TMacItem::DownLoadFP(const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                          std::int32_t& cpCardNum) {
  return command([&](machine::IMachine& d) { return d.DownLoadFP(machineNo_, fpRecs, cpFPNum, cpCardNum); });
}

bool TMacItem::ClearData() {
  return command([&](machine::IMachine& d) { return d.ClearData(machineNo_); });
}

bool TMacItem::DownLoadPerData(const std::shared_ptr<IStafItems>& stafs) {
  return command([&](machine::IMachine& d) { return d.DownLoadPerData(machineNo_, stafs); });
}

bool TMacItem::DownloadSomeoneData(const std::shared_ptr<IStafItems>& stafs) {
  // Same catch as CanDownloadSomeoneData; the other commands let driver exceptions propagate.
  try {
    return command([&](machine::IMachine& d) { return d.DownloadSomeoneData(machineNo_, stafs); });
  } catch (const std::exception&) {
    lastError_ = msetCLASSNOTSUPPORT;
    return false;
  }
}

bool TMacItem::InitMac() {
  return command([&](machine::IMachine& d) { return d.InitMac(machineNo_); });
}

bool TMacItem::DownLoadMsg(const std::shared_ptr<IMsgItems>& msgRec) {
  return command([&](machine::IMachine& d) { return d.DownLoadMsg(machineNo_, msgRec); });
}

bool TMacItem::CheckComm() {
  return command([&](machine::IMachine& d) { return d.CheckComm(machineNo_); });
}

bool TMacItem::SetMacInfo(const std::string& info) {
  // Takes no machine number.
  return command([&](machine::IMachine& d) { return d.SetMacInfo(info); });
}

bool TMacItem::PowerOn() {
  return command([&](machine::IMachine& d) { return d.PowerOn(machineNo_); });
}

bool TMacItem::PowerOff() {
  return command([&](machine::IMachine& d) { return d.PowerOff(machineNo_); });
}

bool TMacItem::SetKQMode(KQModeEnum kqMode) {
  return command([&](machine::IMachine& d) { return d.SetKQMode(machineNo_, kqMode); });
}

bool TMacItem::GetKQMode(KQModeEnum& kqMode) {
  return command([&](machine::IMachine& d) { return d.GetKQMode(machineNo_, kqMode); });
}

}  // namespace velmora::machines

namespace velmora::machines {

// Standalone items share the process-wide registry, so each ChangeMacType does not parse the store
// again.
std::shared_ptr<IMacItem> newMacItem() {
  return std::make_shared<TMacItem>(DriverRegistry::shared());
}

}  // namespace velmora::machines
