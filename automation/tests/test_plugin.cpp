// A plug-in built only for the tests of object creation. It serves two
// classes: a counter that enumerates 1, 2, 3, ... and a class whose
// creation always fails.
#include <array>

#include "automation/enum_variant.h"
#include "automation/plugin_server.h"
#include "test_plugin_ids.h"

namespace {

using namespace velmora::automation;

// An enumerator without end: Next always hands out count further values and returns true. After
// Reset, Next(3) yields 1, 2 and 3, and a following Next(2) yields 4 and 5.
class Counter : public IEnumVariant {
 public:
  bool Next(std::uint32_t count, std::vector<Variant>& items, std::uint32_t* fetched) override {
    items.clear();
    for (std::uint32_t i = 0; i < count; ++i) items.emplace_back(static_cast<std::int32_t>(++position_));
    if (fetched != nullptr) *fetched = count;
    return true;
  }
  // Advances without producing values: from the start, Skip(2) then Next(1) yields 3.
  void Skip(std::uint32_t count) override { position_ += count; }
  void Reset() override { position_ = 0; }
  std::shared_ptr<IEnumVariant> Clone() override { return std::make_shared<Counter>(); }

 private:
  std::uint32_t position_ = 0;
};

// Built on the first call and shared by creation, registration and unregistration, so all three
// see the same two classes.
const std::array<PluginClass, 2>& classes() {
  static const std::array<PluginClass, 2> list{{
      {{ClassId(kCounterClassId), "VelTest.Counter"}, [] { return std::make_shared<Counter>(); }},
      {{ClassId(kFailingClassId), "VelTest.Failing"},
       []() -> ObjectRef { throw std::runtime_error("cannot make it"); }},
  }};
  return list;
}

const char anchor = 0;

}  // namespace

VELMORA_PLUGIN_EXPORT int VelCreateObject(const char* classId, ObjectRef* object) {
  return createPluginObject(classes(), classId, object);
}

// Returns 0 on success and 1 on failure; velreg treats any nonzero result as a failure the plug-in
// reported.
VELMORA_PLUGIN_EXPORT int DllRegisterServer() { return registerPluginClasses(classes(), &anchor) ? 0 : 1; }

VELMORA_PLUGIN_EXPORT int DllUnregisterServer() { return unregisterPluginClasses(classes()) ? 0 : 1; }
