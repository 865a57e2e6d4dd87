// The control as an installation uses it: libzxconv.so registered with
// velreg and the control created by ProgID through the object runtime.
#include <gtest/gtest.h>

#include <vector>

#include "automation/byte_packing.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/zxconv.h"

namespace {

using namespace velmora::automation;
namespace zx = velmora::zxconv;

TEST(ZxconvPlugin, CreatedByProgIdItConvertsThroughTheInterface) {
  TempStore store;
  ASSERT_EQ(runVelreg(store, ZXCONV_PATH), 0);
  const auto classId = resolveClassText(store.store().read(), zx::kZxconvProgId);
  ASSERT_TRUE(classId.has_value());
  EXPECT_EQ(*classId, ClassId(zx::kZxconvClassId));
  auto control = createObjectAs<zx::DZXCONV>(store.store(), *classId);
  ASSERT_NE(control, nullptr);

  // An Arm template without minutiae, scrambled as on the link.
  std::vector<std::uint8_t> arm(1412, 0);
  arm[0] = 1;
  arm[8] = arm[408] = 0x21;
  velmora::controls::scrambleTemplate(arm);

  std::vector<std::uint8_t> sh(1836, 0);
  ASSERT_TRUE(control->ZxConvArmToSh(1, 1, 0, arm, sh));
  velmora::controls::scrambleTemplate(sh);
  EXPECT_EQ(sh[0], 1);
  EXPECT_EQ(sh[8], 0x20);
  EXPECT_EQ(sh[410], 0x20);

  // The general method reads 1,836 bytes: the Arm template at their start.
  arm.resize(1836, 0);
  Variant out;
  EXPECT_EQ(control->ZxConvGeneral(1, 1, 0, Variant(packBytes(arm)), out, 1), 0);
  EXPECT_EQ(out.as<Int32Array>().size(), 1836u);
  EXPECT_EQ(control->ZxConvGeneral(1, 1, 0, Variant(packBytes(arm)), out, 9), zx::kGeneralBadDirection);
}

}  // namespace
