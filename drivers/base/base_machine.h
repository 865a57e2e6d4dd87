// TBaseMachine: the common base of the driver classes. It implements the
// whole of IMachine once: the link settings, the error state, every
// command entry point, ParseRecord and a default answer for every
// capability. A driver derives from it, returns its model id from
// MachineType, answers true for the capabilities it has and overrides the
// protected operation behind each of those commands.
//
// Every command entry point:
//  1. resets the error state (LastError 0, LastErrorStr empty), except
//     GetKQMode and SetMacNo, which leave it as it was when they succeed;
//  2. empties the out-text first (GetDateTime);
//  3. calls its operation and answers the operation's flag;
//  4. when the answer is false, makes sure a cause is left: an operation
//     that set none leaves metMETHODNOSUPPORT when the driver lacks the
//     capability, else metEXECERROR; a code without a text gets the text
//     of its code (or that of metEXECERROR when the code has none).
// SetMacInfo calls no operation and always answers false with
// metMETHODNOSUPPORT.
//
// An exception from an operation leaves metEXECERROR with its message and
// passes on: the plug-in hands out every driver object behind the IMachine
// boundary (machine_boundary.h), which turns it into an automation error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "machine/capabilities.h"
#include "machine/imachine.h"
#include "machine/tx_error.h"

namespace velmora::drivers {

using machine::IFPItems;
using machine::IKQRecord;
using machine::IMsgItems;
using machine::IStafItems;
using machine::IStafNoItems;
using machine::KQModeEnum;
using machine::MacType;

class TBaseMachine : public machine::IMachine {
 public:
  // `progId` names the driver class ("<library>.<class>") in automation
  // errors; a text that lives as long as the library (kept as it is).
  explicit TBaseMachine(std::string_view progId);
  ~TBaseMachine() override;

  // Command entry points: not for drivers to replace.
  bool SetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) final;
  bool GetDateTime(std::int32_t macNo, std::string& macDateTime) final;
  bool SetMacNo(std::int32_t oldMacNo, std::int32_t newMacNo) final;
  bool CollectData(std::int32_t macNo, const std::string& filePath) final;
  bool CollectSpecifyData(std::int32_t macNo, const std::string& specifyList,
                          const std::string& filePath) final;
  bool ResumePrevData(std::int32_t macNo, std::int32_t resumeCount) final;
  bool ResumeAllData(std::int32_t macNo) final;
  bool CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
              const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
              std::int32_t& cpCardNum) final;
  bool UpLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                std::int32_t& cpCardNum) final;
  bool DownLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                  std::int32_t& cpCardNum) final;
  bool ClearData(std::int32_t macNo) final;
  bool DownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) final;
  bool InitMac(std::int32_t macNo) final;
  bool DownLoadMsg(std::int32_t macNo, const std::shared_ptr<IMsgItems>& msgRec) final;
  bool CheckComm(std::int32_t macNo) final;
  bool SetMacInfo(const std::string& info) final;
  bool PowerOn(std::int32_t macNo) final;
  bool PowerOff(std::int32_t macNo) final;
  bool SetKQMode(std::int32_t macNo, KQModeEnum kqMode) final;
  bool GetKQMode(std::int32_t macNo, KQModeEnum& kqMode) final;
  bool CollectResumeData(std::int32_t macNo, std::int32_t resumeCount, const std::string& filePath) final;
  bool DownloadSomeoneData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) final;
  bool ImportFromOtherSys(const std::shared_ptr<IStafItems>& stafs) final;
  bool ExportToOtherSys(const std::shared_ptr<IStafItems>& stafs, std::int32_t& exportCount) final;
  // A new KQRecord made by the class factory of machine; leaves the error
  // state alone.
  std::shared_ptr<IKQRecord> ParseRecord(const std::string& sRecord) final;

  // Accessors: a driver may replace any of them. MachineType stays
  // abstract: every driver answers its model id.
  std::int32_t MachineNo() override;
  void setMachineNo(std::int32_t value) override;
  void SetMacType(MacType machType) override;  // does nothing
  std::int32_t ComNo() override;
  void setComNo(std::int32_t value) override;
  std::int32_t ComSpeed() override;
  void setComSpeed(std::int32_t value) override;
  std::string IP() override;
  void setIP(const std::string& value) override;  // stored trimmed of blanks
  std::string PC_Name() override;
  void setPC_Name(const std::string& value) override;
  std::string PC_Path() override;
  void setPC_Path(const std::string& value) override;
  std::int32_t TimeOut() override;
  void setTimeOut(std::int32_t value) override;
  std::string LastReadTime() override;                       // always empty
  void setLastReadTime(const std::string& value) override;  // ignored
  bool IsDbMachine() override;                               // false
  std::int32_t LastError() override;
  std::string LastErrorStr() override;

  // Capabilities: all false in the base.
  VELMORA_MACHINE_CAPABILITIES(VELMORA_OVERRIDE_CAPABILITY)

 protected:
  // The operations behind the commands: each answers the command's flag;
  // the base versions answer false and change nothing. An operation that
  // fails records why with setLastError before it answers false.
  virtual bool DoCheckComm(std::int32_t macNo);
  virtual bool DoClearData(std::int32_t macNo);
  virtual bool DoCollectData(std::int32_t macNo, const std::string& filePath);
  virtual bool DoCollectResumeData(std::int32_t macNo, std::int32_t resumeCount,
                                   const std::string& filePath);
  virtual bool DoCollectSpecifyData(std::int32_t macNo, const std::string& specifyList,
                                    const std::string& filePath);
  virtual bool DoCopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
                        const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
                        std::int32_t& cpCardNum);
  virtual bool DoDownLoadMsg(std::int32_t macNo, const std::shared_ptr<IMsgItems>& msgRec);
  virtual bool DoDownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs);
  virtual bool DoDownloadSomeoneData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs);
  virtual bool DoGetDateTime(std::int32_t macNo, std::string& macDateTime);
  virtual bool DoGetKQMode(std::int32_t macNo, KQModeEnum& kqMode);
  virtual bool DoInitMac(std::int32_t macNo);
  virtual bool DoPowerOff(std::int32_t macNo);
  virtual bool DoPowerOn(std::int32_t macNo);
  virtual bool DoResumeAllData(std::int32_t macNo);
  virtual bool DoResumePrevData(std::int32_t macNo, std::int32_t resumeCount);
  virtual bool DoSetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT);
  virtual bool DoSetKQMode(std::int32_t macNo, KQModeEnum kqMode);
  virtual bool DoSetMacNo(std::int32_t oldMacNo, std::int32_t newMacNo);
  virtual bool DoUpLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                          std::int32_t& cpFPNum, std::int32_t& cpCardNum);
  virtual bool DoDownLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                            std::int32_t& cpFPNum, std::int32_t& cpCardNum);
  virtual bool DoImportFromOtherSys(const std::shared_ptr<IStafItems>& stafs);
  virtual bool DoExportToOtherSys(const std::shared_ptr<IStafItems>& stafs, std::int32_t& exportCount);

  // Records the outcome of a command: a code with its text, or a code of
  // TxErrorType with the text of the table.
  void setLastError(std::int32_t code, std::string text);
  void setLastError(machine::TxErrorType code);

  std::string_view progId() const { return progId_; }

 private:
  enum class ErrorReset { always, unlessSucceeded };

  template <typename Operation>
  bool runCommand(bool (IMachine::*capability)(), ErrorReset reset, Operation operation);

  std::string_view progId_;
  std::string pcName_;
  std::string pcPath_;
  std::int32_t machineNo_ = 0;
  std::int32_t comNo_ = 0;
  std::int32_t comSpeed_ = 0;
  std::int32_t timeOut_ = 0;
  std::string ip_;
  std::int32_t lastError_ = 0;
  std::string lastErrorStr_;
};

}  // namespace velmora::drivers
