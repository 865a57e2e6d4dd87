// The RB20 driver library: its class and its registration values.
#include "drivers/base/driver_plugin.h"
#include "drivers/rb20/rb20_ids.h"
#include "drivers/rb20/rb20_machine.h"

namespace velmora::drivers {

const DriverPlugin& driverPlugin() {
  static const DriverPlugin plugin {
      {rb20::kRb20ModelId, "RB20", "奥维达讯LM新版考勤机", true, "奥维达讯", "10",
       automation::ClassId(rb20::kRb20ClassId)},
      rb20::kRb20ProgId,
      "Both",
      [] { return std::make_shared<rb20::TRB_20>(); }};
  return plugin;
}

}  // namespace velmora::drivers
