// A control over scripted links, opened on serial port 1 unless a test says
// otherwise; the log starts empty after the open.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "controls/zx47/tests/scripted_links.h"
#include "controls/zx47/zx47v.h"
#include "controls/zx47/zx47v_control.h"

namespace zx47test {

using namespace velmora::controls::zx47;

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(control->OpenCommPort(kMachine));
    links->log.clear();
  }

  std::int32_t lastError() {
    std::int32_t code = -1;
    control->GetLastError(code);
    return code;
  }

  // Makes the control remember a DeviceKind through GetModel.
  void learnKind(std::uint16_t productCode) {
    links->serial.once[0x79].push_back(accepted(static_cast<std::uint32_t>(productCode) << 16));
    std::int32_t kind = 0, version = 0;
    ASSERT_TRUE(control->GetModel(kMachine, kind, version));
    links->log.clear();
  }

  static constexpr std::int32_t kMachine = 3;
  std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
  std::shared_ptr<DZX47V> control = std::make_shared<ZX47VCtrl>(links);
};

}  // namespace zx47test
