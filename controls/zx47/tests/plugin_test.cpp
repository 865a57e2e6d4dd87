// The control as an installation uses it: libzx47ocx.so registered with
// velreg and the control created by ProgID through the object runtime.
#include <gtest/gtest.h>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/zx47/zx47v.h"

namespace {

using namespace velmora::automation;
using velmora::controls::zx47::DZX47V;

TEST(Zx47Plugin, RegisteredControlIsCreatedByProgIdAndStartsClosed) {
  TempStore store;
  ASSERT_EQ(runVelreg(store, ZX47OCX_PATH), 0);
  const auto snapshot = store.store().read();
  const auto classId = resolveClassText(snapshot, velmora::controls::zx47::kZx47vProgId);
  ASSERT_TRUE(classId.has_value());
  EXPECT_EQ(*classId, ClassId(velmora::controls::zx47::kZx47vClassId));

  auto control = createObjectAs<DZX47V>(store.store(), *classId);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->CommPort(), 1);
  EXPECT_TRUE(control->ReadMark());
  EXPECT_FALSE(control->UsingModem());
  std::int32_t error = -1;
  control->GetLastError(error);
  EXPECT_EQ(error, velmora::controls::zx47::kErrSuccess);
  // Nothing is open yet: a command is refused without touching a transport.
  EXPECT_FALSE(control->EnableDevice(1, true));
  control->GetLastError(error);
  EXPECT_EQ(error, velmora::controls::zx47::kErrLinkNotOpen);
}

}  // namespace
