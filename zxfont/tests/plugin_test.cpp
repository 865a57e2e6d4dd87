// The control as an installation uses it: libzxfontocx.so registered with
// velreg, the control created by ProgID through the object runtime, with
// the process's default glyph source.
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "zxfont/zxfont.h"

namespace {

using namespace velmora::automation;
using velmora::zxfont::DZXFONT;

TEST(ZxfontPlugin, CreatedByProgIdItRoundTripsAChineseName) {
  TempStore store;
  ASSERT_EQ(runVelreg(store, ZXFONTOCX_PATH), 0);
  const auto classId = resolveClassText(store.store().read(), velmora::zxfont::kZxfontProgId);
  ASSERT_TRUE(classId.has_value());
  EXPECT_EQ(*classId, ClassId(velmora::zxfont::kZxfontClassId));
  auto control = createObjectAs<DZXFONT>(store.store(), *classId);
  ASSERT_NE(control, nullptr);

  for (const std::int32_t kind : {101, 201, 202, 1, 2}) {
    Variant bitmap;
    ASSERT_TRUE(control->GetTextBitmap(kind, "张三Li", bitmap)) << kind;
    const auto& array = bitmap.as<Int32Array>();
    // Image bytes lie past the text field (16 bytes at most for these).
    EXPECT_TRUE(std::any_of(array.begin() + 16 / 4, array.end(), [](auto v) { return v != 0; })) << kind;
    std::string text;
    control->SetTextBitmap(kind, text, bitmap);
    EXPECT_EQ(text, "张三Li") << kind;
  }
  control->AboutBox();
}

}  // namespace
