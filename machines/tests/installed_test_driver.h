// A registry store of the test's own with the test driver plug-in of
// drivers/base/tests installed in it, as an installer would (velreg).
#pragma once

#include <gtest/gtest.h>

#include "automation/tests/temp_store.h"
#include "machine/driver_keys.h"
#include "drivers/base/tests/test_driver_ids.h"

// The test driver's model id as a number.
inline constexpr std::int32_t kTestModel = 9901;
// A model id no driver is registered for.
inline constexpr std::int32_t kUnknownModel = 4242;

class InstalledTestDriver {
 public:
  InstalledTestDriver() { EXPECT_EQ(runVelreg(store_, TEST_DRIVER_PATH), 0) << "velreg " TEST_DRIVER_PATH; }

  const TempStore& store() const { return store_; }

  // Writes a driver key by hand (for keys no installed library wrote).
  void writeKey(const std::string& modelId, const velmora::machine::DriverKey& values) const {
    store_.store().update([&](velmora::automation::RegistryKey& root) {
      velmora::machine::writeDriverKey(root, modelId, values);
    });
  }

 private:
  TempStore store_;
};
