// The class factory, directly and through the registry store.
#include <gtest/gtest.h>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "machine/class_factory.h"

using namespace velmora::machine;
using velmora::automation::ClassId;

namespace {

// Two creations must give two distinct non-null objects. The class identifier is printed on
// failure to show which class broke.
template <typename I>
void expectCreatable() {
  auto a = createInstance<I>();
  auto b = createInstance<I>();
  EXPECT_NE(a, nullptr) << kClassIdOf<I>;
  EXPECT_NE(a, b) << "one object per creation";
}

TEST(MachineClassFactory, CreatesEveryClassByItsIdentifier) {
  expectCreatable<IStafItem>();
  expectCreatable<IStafItems>();
  expectCreatable<IStafNoItem>();
  expectCreatable<IStafNoItems>();
  expectCreatable<IMsgItem>();
  expectCreatable<IMsgItems>();
  expectCreatable<IFPItem>();
  expectCreatable<IFPItems>();
  expectCreatable<IFPDataItem>();
  expectCreatable<IFPDataItems>();
  expectCreatable<IKQRecord>();
  // An identifier that no class has yields a null object rather than an exception.
  EXPECT_EQ(createObject(ClassId("{00000000-0000-0000-0000-000000000001}")), nullptr);
}

TEST(MachineClassFactory, ServesItsClassesThroughTheStore) {
  TempStore temp;
  // Registration must exit with 0 after writing this library's classes into the temporary store.
  // After that, the ProgID resolves to the IKQRecord identifier, and objects can be created
  // through the store.
  ASSERT_EQ(runVelreg(temp, MACHINE_LIBRARY_PATH), 0);
  const auto root = temp.store().read();
  const auto id = velmora::automation::resolveClassText(root, "Machine.KQRecord");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->text(), kClassIdOf<IKQRecord>);
  EXPECT_NE(velmora::automation::createObjectAs<IKQRecord>(temp.store(), *id), nullptr);
  EXPECT_NE(velmora::automation::createObjectAs<IFPItems>(temp.store(), ClassId(kClassIdOf<IFPItems>)),
            nullptr);
}

TEST(MachineClassFactory, ItsEntryPointsAreNotTakenForThoseOfALibraryUsingIt) {
  TempStore temp;
  // The module links libmachine.so, yet registration exits with 2 and writes nothing. This shows
  // that libmachine.so's entry points are not found through it.
  EXPECT_EQ(runVelreg(temp, DEPENDENT_MODULE_PATH), 2);
  EXPECT_TRUE(temp.store().read().subKeyNames().empty());

  const ClassId id(kClassIdOf<IKQRecord>);
  // The entry is written by hand, so creation gets as far as looking up the factory. It must then
  // fail with noFactory rather than fall back to libmachine.so's factory.
  temp.store().update([&](velmora::automation::RegistryKey& root) {
    const velmora::automation::ServerClass entry{id, "Machine.KQRecord"};
    velmora::automation::registerServerClasses(root, DEPENDENT_MODULE_PATH, std::span(&entry, 1));
  });
  try {
    velmora::automation::createObject(temp.store(), id);
    ADD_FAILURE() << "created through a library without a factory";
  } catch (const velmora::automation::ObjectCreationError& e) {
    EXPECT_EQ(e.failure(), velmora::automation::CreationFailure::noFactory);
  }
}

}  // namespace
