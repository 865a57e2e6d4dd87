/*
 * Gives every machine driver one calling pattern: each public command runs its virtual Do
 * operation through runCommand. runCommand clears the last error, runs the operation, and on
 * failure makes sure both a code and a text are set. When the operation leaves no code, the
 * matching Can capability decides between metEXECERROR and metMETHODNOSUPPORT. Every Can and Do
 * member defined here returns false, so a command a driver does not override fails as not
 * supported. The accessors hold connection settings, and ParseRecord turns a record line into a
 * KQRecord outside this error handling.
 */
#include "drivers/base/base_machine.h"

#include "automation/automation_error.h"
#include "machine/class_factory.h"
#include "machine/record_line.h"

namespace velmora::drivers {
namespace {

using machine::metEXECERROR;
using machine::metMETHODNOSUPPORT;
using machine::metNOTHING;

std::string trimmed(const std::string& text) {
  // Any byte up to space, read as unsigned, counts as blank. Spaces, tabs and newlines are
  // trimmed, but bytes from 0x80 up are kept; ' ab ' gives 'ab', and an all-blank string gives an
  // empty one.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

TBaseMachine::TBaseMachine(std::string_view progId) : progId_(progId) {}

TBaseMachine::~TBaseMachine() = default;

// The previous error is saved and cleared before the operation runs, so the operation only sees
// and sets its own result.
template <typename Operation>
bool TBaseMachine::runCommand(bool (IMachine::*capability)(), ErrorReset reset, Operation operation) {
  const std::int32_t previousError = lastError_;
  std::string previousText = std::move(lastErrorStr_);
  lastError_ = 0;
  lastErrorStr_.clear();

  bool answer = false;
  // Exceptions are recorded as metEXECERROR and rethrown unchanged to the caller; the message is
  // kept when the exception is a std::exception.
  try {
    answer = operation();
  } catch (const std::exception& e) {  // the boundary reports it; the state keeps the cause too
    setLastError(metEXECERROR, e.what());
    throw;
  } catch (...) {
    setLastError(metEXECERROR);
    throw;
  }
  // ErrorReset::unlessSucceeded restores the earlier error when a successful operation set none,
  // so a failed CheckComm stays visible after a successful SetMacNo. ErrorReset::always leaves the
  // error cleared.
  if (answer) {
    const bool untouched = lastError_ == 0 && lastErrorStr_.empty();
    if (reset == ErrorReset::unlessSucceeded && untouched) {
      lastError_ = previousError;
      lastErrorStr_ = std::move(previousText);
    }
    return true;
  }
  // A code of 0 or metNOTHING means the operation gave no reason. A true Can answer turns it into
  // metEXECERROR; a false answer or a null capability turns it into metMETHODNOSUPPORT.
  if (lastError_ == 0 || lastError_ == metNOTHING) {
    setLastError(capability != nullptr && (this->*capability)() ? metEXECERROR : metMETHODNOSUPPORT);
  } else if (lastErrorStr_.empty()) {
    const std::string_view text = machine::txErrorText(lastError_);
    lastErrorStr_ = text.empty() ? machine::txErrorText(metEXECERROR) : text;
  }
  return false;
}

// Commands.

bool TBaseMachine::SetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) {
  return runCommand(&IMachine::CanSetDateTime, ErrorReset::always,
                    [&] { return DoSetDateTime(macNo, macDateTime, useSysDT); });
}

// The output is cleared first, so a failed call never returns stale text.
bool TBaseMachine::GetDateTime(std::int32_t macNo, std::string& macDateTime) {
  macDateTime.clear();
  return runCommand(&IMachine::CanGetDateTime, ErrorReset::always,
                    [&] { return DoGetDateTime(macNo, macDateTime); });
}

// SetMacNo and GetKQMode keep the previous error after a success that sets no error; the other
// commands clear it.
bool TBaseMachine::SetMacNo(std::int32_t oldMacNo, std::int32_t newMacNo) {
  return runCommand(&IMachine::CanSetMacNo, ErrorReset::unlessSucceeded,
                    [&] { return DoSetMacNo(oldMacNo, newMacNo); });
}

bool TBaseMachine::CollectData(std::int32_t macNo, const std::string& filePath) {
  return runCommand(&IMachine::CanCollectData, ErrorReset::always,
                    [&] { return DoCollectData(macNo, filePath); });
}

bool TBaseMachine::CollectSpecifyData(std::int32_t macNo, const std::string& specifyList,
                                      const std::string& filePath) {
  return runCommand(&IMachine::CanCollectSpecifyData, ErrorReset::always,
                    [&] { return DoCollectSpecifyData(macNo, specifyList, filePath); });
}

bool TBaseMachine::ResumePrevData(std::int32_t macNo, std::int32_t resumeCount) {
  return runCommand(&IMachine::CanResumePrevData, ErrorReset::always,
                    [&] { return DoResumePrevData(macNo, resumeCount); });
}

bool TBaseMachine::ResumeAllData(std::int32_t macNo) {
  return runCommand(&IMachine::CanResumeAllData, ErrorReset::always, [&] { return DoResumeAllData(macNo); });
}

bool TBaseMachine::CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo,
                          const std::shared_ptr<IStafNoItems>& aryStafNo, std::int32_t& cpFPNum,
                          std::int32_t& cpCardNum) {
  return runCommand(&IMachine::CanCopyFP, ErrorReset::always,
                    [&] { return DoCopyFP(sourMacNo, destMacNo, aryStafNo, cpFPNum, cpCardNum); });
}

bool TBaseMachine::UpLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                            std::int32_t& cpFPNum, std::int32_t& cpCardNum) {
  return runCommand(&IMachine::CanUpLoadFP, ErrorReset::always,
                    [&] { return DoUpLoadFP(macNo, fpRecs, cpFPNum, cpCardNum); });
}

bool TBaseMachine::DownLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs,
                              std::int32_t& cpFPNum, std::int32_t& cpCardNum) {
  return runCommand(&IMachine::CanDownLoadFP, ErrorReset::always,
                    [&] { return DoDownLoadFP(macNo, fpRecs, cpFPNum, cpCardNum); });
}

bool TBaseMachine::ClearData(std::int32_t macNo) {
  return runCommand(&IMachine::CanClearData, ErrorReset::always, [&] { return DoClearData(macNo); });
}

bool TBaseMachine::DownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) {
  return runCommand(&IMachine::CanDownLoadPerData, ErrorReset::always,
                    [&] { return DoDownLoadPerData(macNo, stafs); });
}

bool TBaseMachine::InitMac(std::int32_t macNo) {
  return runCommand(&IMachine::CanInitMac, ErrorReset::always, [&] { return DoInitMac(macNo); });
}

bool TBaseMachine::DownLoadMsg(std::int32_t macNo, const std::shared_ptr<IMsgItems>& msgRec) {
  return runCommand(&IMachine::CanDownLoadMsg, ErrorReset::always,
                    [&] { return DoDownLoadMsg(macNo, msgRec); });
}

bool TBaseMachine::CheckComm(std::int32_t macNo) {
  return runCommand(&IMachine::CanCheckComm, ErrorReset::always, [&] { return DoCheckComm(macNo); });
}

// Has no capability and an operation that always fails, so it always reports metMETHODNOSUPPORT
// and ignores its argument.
bool TBaseMachine::SetMacInfo(const std::string&) {
  return runCommand(nullptr, ErrorReset::unlessSucceeded, [] { return false; });
}

bool TBaseMachine::PowerOn(std::int32_t macNo) {
  return runCommand(&IMachine::CanPowerOn, ErrorReset::always, [&] { return DoPowerOn(macNo); });
}

bool TBaseMachine::PowerOff(std::int32_t macNo) {
  return runCommand(&IMachine::CanPowerOff, ErrorReset::always, [&] { return DoPowerOff(macNo); });
}

bool TBaseMachine::SetKQMode(std::int32_t macNo, KQModeEnum kqMode) {
  return runCommand(&IMachine::CanSetKQMode, ErrorReset::always, [&] { return DoSetKQMode(macNo, kqMode); });
}

bool TBaseMachine::GetKQMode(std::int32_t macNo, KQModeEnum& kqMode) {
  return runCommand(&IMachine::CanGetKQMode, ErrorReset::unlessSucceeded,
                    [&] { return DoGetKQMode(macNo, kqMode); });
}

bool TBaseMachine::CollectResumeData(std::int32_t macNo, std::int32_t resumeCount,
                                     const std::string& filePath) {
  return runCommand(&IMachine::CanCollectResumeData, ErrorReset::always,
                    [&] { return DoCollectResumeData(macNo, resumeCount, filePath); });
}

bool TBaseMachine::DownloadSomeoneData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) {
  return runCommand(&IMachine::CanDownloadSomeoneData, ErrorReset::always,
                    [&] { return DoDownloadSomeoneData(macNo, stafs); });
}

bool TBaseMachine::ImportFromOtherSys(const std::shared_ptr<IStafItems>& stafs) {
  return runCommand(&IMachine::CanImportFromOtherSys, ErrorReset::always,
                    [&] { return DoImportFromOtherSys(stafs); });
}

bool TBaseMachine::ExportToOtherSys(const std::shared_ptr<IStafItems>& stafs, std::int32_t& exportCount) {
  return runCommand(&IMachine::CanExportToOtherSys, ErrorReset::always,
                    [&] { return DoExportToOtherSys(stafs, exportCount); });
}

// Runs outside runCommand, so the last error is untouched. When no KQRecord can be created, or
// parsing throws an AutomationError, the error is thrown under progId_; other exceptions pass
// through as they are.
std::shared_ptr<IKQRecord> TBaseMachine::ParseRecord(const std::string& sRecord) {
  auto record = machine::createInstance<IKQRecord>();
  if (!record) throw automation::AutomationError(std::string(progId_), "cannot create a KQRecord");
  try {
    machine::fillFromRecordLine(*record, sRecord);
  } catch (const automation::AutomationError& e) {  // reported as this object's error
    throw automation::AutomationError(std::string(progId_), e.what());
  }
  return record;
}

// Accessors.

std::int32_t TBaseMachine::MachineNo() { return machineNo_; }
void TBaseMachine::setMachineNo(std::int32_t value) { machineNo_ = value; }
// The machine type is ignored.
void TBaseMachine::SetMacType(MacType) {}
std::int32_t TBaseMachine::ComNo() { return comNo_; }
void TBaseMachine::setComNo(std::int32_t value) { comNo_ = value; }
std::int32_t TBaseMachine::ComSpeed() { return comSpeed_; }
void TBaseMachine::setComSpeed(std::int32_t value) { comSpeed_ = value; }
std::string TBaseMachine::IP() { return ip_; }
// Only the IP is trimmed; the other strings are stored as given.
void TBaseMachine::setIP(const std::string& value) { ip_ = trimmed(value); }
std::string TBaseMachine::PC_Name() { return pcName_; }
void TBaseMachine::setPC_Name(const std::string& value) { pcName_ = value; }
std::string TBaseMachine::PC_Path() { return pcPath_; }
void TBaseMachine::setPC_Path(const std::string& value) { pcPath_ = value; }
std::int32_t TBaseMachine::TimeOut() { return timeOut_; }
void TBaseMachine::setTimeOut(std::int32_t value) { timeOut_ = value; }
// No read time is kept: the getter returns empty and the setter discards its value.
std::string TBaseMachine::LastReadTime() { return {}; }
void TBaseMachine::setLastReadTime(const std::string&) {}
bool TBaseMachine::IsDbMachine() { return false; }
std::int32_t TBaseMachine::LastError() { return lastError_; }
std::string TBaseMachine::LastErrorStr() { return lastErrorStr_; }

// Defines one Can member for each entry in the capability list, each returning false, so
// runCommand reports metMETHODNOSUPPORT until a driver overrides it.
#define VELMORA_NO_CAPABILITY(Command) \
  bool TBaseMachine::Can##Command() { return false; }
VELMORA_MACHINE_CAPABILITIES(VELMORA_NO_CAPABILITY)
#undef VELMORA_NO_CAPABILITY

// Operations: not supported unless a driver says otherwise.

bool TBaseMachine::DoCheckComm(std::int32_t) { return false; }
bool TBaseMachine::DoClearData(std::int32_t) { return false; }
bool TBaseMachine::DoCollectData(std::int32_t, const std::string&) { return false; }
bool TBaseMachine::DoCollectResumeData(std::int32_t, std::int32_t, const std::string&) { return false; }
bool TBaseMachine::DoCollectSpecifyData(std::int32_t, const std::string&, const std::string&) {
  return false;
}
bool TBaseMachine::DoCopyFP(std::int32_t, std::int32_t, const std::shared_ptr<IStafNoItems>&,
                            std::int32_t&, std::int32_t&) {
  return false;
}
bool TBaseMachine::DoDownLoadMsg(std::int32_t, const std::shared_ptr<IMsgItems>&) { return false; }
bool TBaseMachine::DoDownLoadPerData(std::int32_t, const std::shared_ptr<IStafItems>&) { return false; }
bool TBaseMachine::DoDownloadSomeoneData(std::int32_t, const std::shared_ptr<IStafItems>&) { return false; }
bool TBaseMachine::DoGetDateTime(std::int32_t, std::string&) { return false; }
bool TBaseMachine::DoGetKQMode(std::int32_t, KQModeEnum&) { return false; }
bool TBaseMachine::DoInitMac(std::int32_t) { return false; }
bool TBaseMachine::DoPowerOff(std::int32_t) { return false; }
bool TBaseMachine::DoPowerOn(std::int32_t) { return false; }
bool TBaseMachine::DoResumeAllData(std::int32_t) { return false; }
bool TBaseMachine::DoResumePrevData(std::int32_t, std::int32_t) { return false; }
bool TBaseMachine::DoSetDateTime(std::int32_t, const std::string&, bool) { return false; }
bool TBaseMachine::DoSetKQMode(std::int32_t, KQModeEnum) { return false; }
bool TBaseMachine::DoSetMacNo(std::int32_t, std::int32_t) { return false; }
bool TBaseMachine::DoUpLoadFP(std::int32_t, const std::shared_ptr<IFPItems>&, std::int32_t&, std::int32_t&) {
  return false;
}
bool TBaseMachine::DoDownLoadFP(std::int32_t, const std::shared_ptr<IFPItems>&, std::int32_t&,
                                std::int32_t&) {
  return false;
}
bool TBaseMachine::DoImportFromOtherSys(const std::shared_ptr<IStafItems>&) { return false; }
bool TBaseMachine::DoExportToOtherSys(const std::shared_ptr<IStafItems>&, std::int32_t&) { return false; }

// Error state.

void TBaseMachine::setLastError(std::int32_t code, std::string text) {
  // The code and the text are replaced together, and the text is not checked against the code.
  lastError_ = code;
  lastErrorStr_ = std::move(text);
}

// The text comes from txErrorText and can be empty, unlike the fallback in runCommand.
void TBaseMachine::setLastError(machine::TxErrorType code) {
  setLastError(code, std::string(machine::txErrorText(code)));
}

}  // namespace velmora::drivers
