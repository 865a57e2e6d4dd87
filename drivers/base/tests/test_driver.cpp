// A driver library built only for the tests: a terminal that is never
// there, with a few commands whose outcomes the tests know in advance.
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "drivers/base/driver_plugin.h"
#include "test_driver_ids.h"

namespace velmora::drivers {
namespace {

class TTestMachine final : public TBaseMachine {
 public:
  TTestMachine() : TBaseMachine(kTestDriverProgId) { setLastError(machine::metNOTHING, ""); }

  MacType MachineType() override { return static_cast<MacType>(kTestDriverMachineType); }

  bool CanCollectData() override { return true; }
  bool CanGetDateTime() override { return true; }
  bool CanCheckComm() override { return true; }
  bool CanClearData() override { return true; }
  bool CanInitMac() override { return true; }
  bool CanUpLoadFP() override { return true; }

 protected:
  // Two records: a short line with a "$"-filled number and a long line.
  bool DoCollectData(std::int32_t macNo, const std::string& filePath) override {
    std::ofstream file(filePath, std::ios::trunc);
    if (!file) {
      setLastError(machine::metEXECERROR, "cannot create " + filePath);
      return false;
    }
    char machine[16];
    std::snprintf(machine, sizeof machine, "%02d", macNo);
    file << "$$$$$$1234" "08:05" "20070418" << machine << "1\r\n";
    std::snprintf(machine, sizeof machine, "%010d", macNo);
    file << "0000012345" "17:30" "20070418" << machine << "0\r\n";
    return true;
  }

  bool DoGetDateTime(std::int32_t, std::string& macDateTime) override {
    macDateTime = "2007-04-18 08:05:00";
    return true;
  }

  // Only terminal 1 answers; the others fail with a code and no text.
  bool DoCheckComm(std::int32_t macNo) override {
    if (macNo == 1) return true;
    setLastError(machine::metMACNORESPONE, "");
    return false;
  }

  // Fails without saying why.
  bool DoClearData(std::int32_t) override { return false; }

  bool DoInitMac(std::int32_t) override { throw std::runtime_error("terminal on fire"); }

  // One person with two fingerprints and a password.
  bool DoUpLoadFP(std::int32_t, const std::shared_ptr<IFPItems>& fpRecs, std::int32_t& cpFPNum,
                  std::int32_t& cpCardNum) override {
    auto person = fpRecs->Add();
    person->setStafId(7);
    for (std::int8_t no : {0, 1, 10}) {
      person->FPS()->Add()->setFPNo(no);
      ++(no == 10 ? cpCardNum : cpFPNum);
    }
    return true;
  }
};

}  // namespace

const DriverPlugin& driverPlugin() {
  static const DriverPlugin plugin{
      {kTestDriverModelId, "Test terminal", "测试考勤机", true, "Orvane", "99",
       automation::ClassId(kTestDriverClassId)},
      kTestDriverProgId,
      "Both",
      [] { return std::make_shared<TTestMachine>(); }};
  return plugin;
}

}  // namespace velmora::drivers
