// IMachine: the one interface every terminal driver implements, so that
// application software and the terminal registry call the same commands on
// every model. Members are declared in the interface's slot order.
//
// Contract (enforced by the driver base, drivers/base):
// - The caller sets ComNo, ComSpeed, IP (and TimeOut where used), then
//   calls commands with the terminal's machine number as `macNo`.
// - A command answers true or false; after false LastError and
//   LastErrorStr tell why. A driver carries out a command only when its
//   Can... property is true.
// - Only a failure no driver code handles surfaces as an exception, and it
//   is then always an automation::AutomationError.
// - Collections passed in are created and owned by the caller; the driver
//   fills or reads them.
// - One caller at a time; each command opens and closes its own link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/automation_object.h"
#include "machine/capabilities.h"
#include "machine/collections.h"
#include "machine/kq_record.h"
#include "machine/machine_api.h"
#include "machine/machine_enums.h"

namespace velmora::machine {

class VELMORA_MACHINE_API IMachine : public automation::AutomationObject {
 public:
  ~IMachine() override;

  virtual std::int32_t MachineNo() = 0;
  virtual void setMachineNo(std::int32_t value) = 0;
  // The driver's model id.
  virtual MacType MachineType() = 0;
  // A TxErrorType code, 0, or a code of the driver's own.
  virtual std::int32_t LastError() = 0;
  VELMORA_LEADING_CAPABILITIES(VELMORA_DECLARE_CAPABILITY)
  // Sets the terminal clock: to the computer's time when `useSysDT`, else
  // to `macDateTime` in the computer's short date and time format.
  virtual bool SetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) = 0;
  // Reads the terminal clock as "yyyy-mm-dd hh:nn:ss".
  virtual bool GetDateTime(std::int32_t macNo, std::string& macDateTime) = 0;
  virtual bool SetMacNo(std::int32_t oldMacNo, std::int32_t newMacNo) = 0;
  // Writes one record line per record the terminal holds into a new file.
  virtual bool CollectData(std::int32_t macNo, const std::string& filePath) = 0;
  virtual bool CollectSpecifyData(std::int32_t macNo, const std::string& specifyList,
                                  const std::string& filePath) = 0;
  virtual bool ResumePrevData(std::int32_t macNo, std::int32_t resumeCount) = 0;
  virtual bool ResumeAllData(std::int32_t macNo) = 0;
  // The counters are added to, not reset: once per template (cpFPNum) and
  // once per password or card (cpCardNum) transferred.
  virtual bool CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
                      const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
                      std::int32_t& cpCardNum) = 0;
  virtual bool UpLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                        std::int32_t& cpFPNum, std::int32_t& cpCardNum) = 0;
  virtual bool DownLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                          std::int32_t& cpFPNum, std::int32_t& cpCardNum) = 0;
  virtual bool ClearData(std::int32_t macNo) = 0;
  virtual bool DownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) = 0;
  virtual bool InitMac(std::int32_t macNo) = 0;
  // Serial port number (1 = COM1).
  virtual std::int32_t ComNo() = 0;
  virtual void setComNo(std::int32_t value) = 0;
  virtual std::int32_t ComSpeed() = 0;
  virtual void setComSpeed(std::int32_t value) = 0;
  virtual bool DownLoadMsg(std::int32_t macNo, const std::shared_ptr<IMsgItems>& msgRec) = 0;
  virtual bool CanDownLoadMsg() = 0;
  virtual bool CanCheckComm() = 0;
  virtual bool CheckComm(std::int32_t macNo) = 0;
  virtual bool CanSetMacInfo() = 0;
  virtual bool SetMacInfo(const std::string& info) = 0;
  // Tells the driver the model code it was created under.
  virtual void SetMacType(MacType machType) = 0;
  virtual bool CanPowerOn() = 0;
  virtual bool PowerOn(std::int32_t macNo) = 0;
  virtual bool CanPowerOff() = 0;
  virtual bool PowerOff(std::int32_t macNo) = 0;
  virtual bool SetKQMode(std::int32_t macNo, KQModeEnum kqMode) = 0;
  virtual bool GetKQMode(std::int32_t macNo, KQModeEnum& kqMode) = 0;
  virtual bool CanSetKQMode() = 0;
  virtual bool CanGetKQMode() = 0;
  // Network address; empty selects the serial line.
  virtual std::string IP() = 0;
  virtual void setIP(const std::string& value) = 0;
  // Name and path of a proxy computer through which the terminal is
  // reached.
  virtual std::string PC_Name() = 0;
  virtual void setPC_Name(const std::string& value) = 0;
  virtual std::string PC_Path() = 0;
  virtual void setPC_Path(const std::string& value) = 0;
  virtual std::string LastErrorStr() = 0;
  virtual std::int32_t TimeOut() = 0;
  virtual void setTimeOut(std::int32_t value) = 0;
  virtual bool IsDbMachine() = 0;
  virtual std::string LastReadTime() = 0;
  virtual void setLastReadTime(const std::string& value) = 0;
  // A new KQRecord from one record line; an automation error when the line
  // does not convert.
  virtual std::shared_ptr<IKQRecord> ParseRecord(const std::string& sRecord) = 0;
  virtual bool CollectResumeData(std::int32_t macNo, std::int32_t resumeCount,
                                 const std::string& filePath) = 0;
  virtual bool CanCollectResumeData() = 0;
  virtual bool CanDownloadSomeoneData() = 0;
  virtual bool DownloadSomeoneData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) = 0;
  virtual bool ImportFromOtherSys(const std::shared_ptr<IStafItems>& stafs) = 0;
  virtual bool ExportToOtherSys(const std::shared_ptr<IStafItems>& stafs, std::int32_t& exportCount) = 0;
  virtual bool CanImportFromOtherSys() = 0;
  virtual bool CanExportToOtherSys() = 0;
};

}  // namespace velmora::machine
