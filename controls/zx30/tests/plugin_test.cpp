// The control as an installation uses it: libzx30ocx.so registered with
// velreg and the control created by ProgID through the object runtime.
#include <gtest/gtest.h>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/zx30/zx30p.h"

namespace {

using namespace velmora::automation;
using namespace velmora::controls::zx30;

TEST(Zx30Plugin, RegisteredControlIsCreatedByProgIdAndStartsClosed) {
  TempStore store;
  ASSERT_EQ(runVelreg(store, ZX30OCX_PATH), 0);
  const auto classId = resolveClassText(store.store().read(), kZx30pProgId);
  ASSERT_TRUE(classId.has_value());
  EXPECT_EQ(*classId, ClassId(kZx30pClassId));

  auto control = createObjectAs<DZX30P>(store.store(), *classId);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->CommPort(), 1);
  EXPECT_EQ(control->WaitDialTime(), 20);
  EXPECT_FALSE(control->EnableDevice(1, true));
  std::int32_t error = -1;
  control->GetLastError(error);
  EXPECT_EQ(error, kErrSerialNotOpen);
  EXPECT_FALSE(control->OpenCommPort(5));
  control->GetLastError(error);
  EXPECT_EQ(error, kErrInvalidArgument);
}

}  // namespace
