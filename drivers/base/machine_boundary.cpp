/*
 * Wraps a driver in an IMachine whose every member, accessors and capabilities included, forwards
 * to the driver through atBoundary with the driver's ProgID as source, so an exception escaping
 * the driver reaches the client as an automation error. behindBoundary is the only place in this
 * code that builds the wrapper, and the wrapper shares ownership of the driver. Arguments and
 * out-parameters pass by reference, so counters and out-texts the driver writes land in the
 * caller's own variables. The wrapper holds no state beyond the driver pointer and the ProgID
 * view.
 */
#include "drivers/base/machine_boundary.h"

#include "automation/automation_error.h"

namespace velmora::drivers {
namespace {

using namespace machine;
using automation::atBoundary;

class MachineBoundary final : public IMachine {
 public:
  // Only a view of progId is kept, so its text must outlive the wrapper, as the plug-in's own
  // ProgID does.
  MachineBoundary(std::shared_ptr<IMachine> driver, std::string_view progId)
      : d_(std::move(driver)), source_(progId) {}

  // Runs one forwarded call inside atBoundary; the return type follows the lambda, so void setters
  // and value getters share this helper, and the by-reference capture lets out-parameters be
  // written in place.
  template <typename Body>
  auto call(Body&& body) -> decltype(body()) {
    return atBoundary(source_, std::forward<Body>(body));
  }

  // Accessors are guarded as well as commands, so a driver override that throws from an accessor
  // also reaches the client as an automation error.
  std::int32_t MachineNo() override { return call([&] { return d_->MachineNo(); }); }
  void setMachineNo(std::int32_t v) override { call([&] { d_->setMachineNo(v); }); }
  MacType MachineType() override { return call([&] { return d_->MachineType(); }); }
  std::int32_t LastError() override { return call([&] { return d_->LastError(); }); }
// Generates one forwarding Can<Command> override per entry of the capability list, so the wrapper
// follows the list without edits; the macro is undefined right after to keep the name local.
#define VELMORA_FORWARD_CAPABILITY(Command) \
  bool Can##Command() override { return call([&] { return d_->Can##Command(); }); }
  VELMORA_MACHINE_CAPABILITIES(VELMORA_FORWARD_CAPABILITY)
#undef VELMORA_FORWARD_CAPABILITY
  bool SetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) override {
    return call([&] { return d_->SetDateTime(macNo, macDateTime, useSysDT); });
  }
  bool GetDateTime(std::int32_t macNo, std::string& macDateTime) override {
    // The caller's own string goes to the driver, so the text TBaseMachine empties and the
    // operation fills is the one the client passed.
    return call([&] { return d_->GetDateTime(macNo, macDateTime); });
  }
  bool SetMacNo(std::int32_t oldMacNo, std::int32_t newMacNo) override {
    return call([&] { return d_->SetMacNo(oldMacNo, newMacNo); });
  }
  bool CollectData(std::int32_t macNo, const std::string& filePath) override {
    return call([&] { return d_->CollectData(macNo, filePath); });
  }
  bool CollectSpecifyData(std::int32_t macNo, const std::string& specifyList,
                          const std::string& filePath) override {
    return call([&] { return d_->CollectSpecifyData(macNo, specifyList, filePath); });
  }
  bool ResumePrevData(std::int32_t macNo, std::int32_t resumeCount) override {
    return call([&] { return d_->ResumePrevData(macNo, resumeCount); });
  }
  bool ResumeAllData(std::int32_t macNo) override { return call([&] { return d_->ResumeAllData(macNo); }); }
  bool CopyFP(std::int32_t sourMacNo, std::int32_t destMacNo, const std::shared_ptr<IStafNoItems>& aryStafNo,
              std::int32_t& cpFPNum, std::int32_t& cpCardNum) override {
    // The counters are the caller's variables; the base passes them to the operation, which adds
    // to them rather than resetting them.
    return call([&] { return d_->CopyFP(sourMacNo, destMacNo, aryStafNo, cpFPNum, cpCardNum); });
  }
  bool UpLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                std::int32_t& cpCardNum) override {
    return call([&] { return d_->UpLoadFP(macNo, fpRecs, cpFPNum, cpCardNum); });
  }
  bool DownLoadFP(std::int32_t macNo, const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                  std::int32_t& cpCardNum) override {
    return call([&] { return d_->DownLoadFP(macNo, fpRecs, cpFPNum, cpCardNum); });
  }
  bool ClearData(std::int32_t macNo) override { return call([&] { return d_->ClearData(macNo); }); }
  bool DownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) override {
    return call([&] { return d_->DownLoadPerData(macNo, stafs); });
  }
  bool InitMac(std::int32_t macNo) override { return call([&] { return d_->InitMac(macNo); }); }
  std::int32_t ComNo() override { return call([&] { return d_->ComNo(); }); }
  void setComNo(std::int32_t v) override { call([&] { d_->setComNo(v); }); }
  std::int32_t ComSpeed() override { return call([&] { return d_->ComSpeed(); }); }
  void setComSpeed(std::int32_t v) override { call([&] { d_->setComSpeed(v); }); }
  bool DownLoadMsg(std::int32_t macNo, const std::shared_ptr<IMsgItems>& msgRec) override {
    return call([&] { return d_->DownLoadMsg(macNo, msgRec); });
  }
  bool CheckComm(std::int32_t macNo) override { return call([&] { return d_->CheckComm(macNo); }); }
  bool SetMacInfo(const std::string& info) override { return call([&] { return d_->SetMacInfo(info); }); }
  void SetMacType(MacType machType) override { call([&] { d_->SetMacType(machType); }); }
  bool PowerOn(std::int32_t macNo) override { return call([&] { return d_->PowerOn(macNo); }); }
  bool PowerOff(std::int32_t macNo) override { return call([&] { return d_->PowerOff(macNo); }); }
  bool SetKQMode(std::int32_t macNo, KQModeEnum kqMode) override {
    return call([&] { return d_->SetKQMode(macNo, kqMode); });
  }
  bool GetKQMode(std::int32_t macNo, KQModeEnum& kqMode) override {
    return call([&] { return d_->GetKQMode(macNo, kqMode); });
  }
  std::string IP() override { return call([&] { return d_->IP(); }); }
  void setIP(const std::string& v) override { call([&] { d_->setIP(v); }); }
  std::string PC_Name() override { return call([&] { return d_->PC_Name(); }); }
  void setPC_Name(const std::string& v) override { call([&] { d_->setPC_Name(v); }); }
  std::string PC_Path() override { return call([&] { return d_->PC_Path(); }); }
  void setPC_Path(const std::string& v) override { call([&] { d_->setPC_Path(v); }); }
  // After an escaping exception this still shows the exception's message, because the base records
  // metEXECERROR and the message before the exception passes on through the wrapper.
  std::string LastErrorStr() override { return call([&] { return d_->LastErrorStr(); }); }
  std::int32_t TimeOut() override { return call([&] { return d_->TimeOut(); }); }
  void setTimeOut(std::int32_t v) override { call([&] { d_->setTimeOut(v); }); }
  bool IsDbMachine() override { return call([&] { return d_->IsDbMachine(); }); }
  std::string LastReadTime() override { return call([&] { return d_->LastReadTime(); }); }
  void setLastReadTime(const std::string& v) override { call([&] { d_->setLastReadTime(v); }); }
  // A driver that throws an AutomationError of its own keeps its own source; the boundary test
  // shows it arriving with the driver's ProgID, not this wrapper's.
  std::shared_ptr<IKQRecord> ParseRecord(const std::string& sRecord) override {
    return call([&] { return d_->ParseRecord(sRecord); });
  }
  bool CollectResumeData(std::int32_t macNo, std::int32_t resumeCount, const std::string& filePath) override {
    return call([&] { return d_->CollectResumeData(macNo, resumeCount, filePath); });
  }
  bool DownloadSomeoneData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) override {
    return call([&] { return d_->DownloadSomeoneData(macNo, stafs); });
  }
  bool ImportFromOtherSys(const std::shared_ptr<IStafItems>& stafs) override {
    return call([&] { return d_->ImportFromOtherSys(stafs); });
  }
  bool ExportToOtherSys(const std::shared_ptr<IStafItems>& stafs, std::int32_t& exportCount) override {
    return call([&] { return d_->ExportToOtherSys(stafs, exportCount); });
  }

 private:
  // Shared with any caller that kept its own pointer, as the tests do, so the driver can still be
  // reached directly.
  std::shared_ptr<IMachine> d_;
  std::string_view source_;  // a text that lives as long as the library
};

}  // namespace

// The result is handed out as a plain IMachine, so clients only ever hold the interface.
std::shared_ptr<IMachine> behindBoundary(std::shared_ptr<IMachine> driver, std::string_view progId) {
  return std::make_shared<MachineBoundary>(std::move(driver), progId);
}

}  // namespace velmora::drivers
