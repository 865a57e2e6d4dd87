// The class factory of a library that serves automation classes: each class
// has a fixed class identifier (kClassIdOf<its interface>) and the ProgID
// "<library>." + class name. The library's clients create objects through it
// directly; through the plug-in exports (VELMORA_CLASS_FACTORY_EXPORTS) the
// library registers its classes in the registry store and serves them by
// class identifier.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "automation/class_id.h"
#include "automation/plugin_server.h"

namespace velmora::automation {

// The class identifier of the class that implements interface I: each
// interface a library serves names it as I::kClassId.
template <typename I>
inline constexpr const char* kClassIdOf = I::kClassId;

// One class of a factory: the class that implements I, made by make().
template <typename I, auto make>
struct FactoryClass {
  const char* name;
};

class ClassFactory {
 public:
  template <typename... Classes>
  explicit ClassFactory(const char* library, Classes... classes) : classes_{entry(library, classes)...} {}

  std::span<const PluginClass> classes() const { return classes_; }
  // A new object of the class; null when the class is not one of these.
  ObjectRef create(const ClassId& classId) const { return createListedObject(classes_, classId); }

 private:
  template <typename I, auto make>
  static PluginClass entry(const char* library, FactoryClass<I, make> c) {
    return {{ClassId(kClassIdOf<I>), std::string(library) + "." + c.name}, [] { return make(); }};
  }

  std::vector<PluginClass> classes_;
};

// A new object of the class that implements I, from a library's
// createObject; null when the library does not serve it.
template <typename I>
std::shared_ptr<I> createInstanceWith(ObjectRef (*createObject)(const ClassId&)) {
  return std::dynamic_pointer_cast<I>(createObject(ClassId(kClassIdOf<I>)));
}

}  // namespace velmora::automation

// The three plug-in exports of a library whose factory is
// `factoryFunction()` (a function returning a static ClassFactory, whose
// address also tells the library's file).
#define VELMORA_CLASS_FACTORY_EXPORTS(factoryFunction) \
  VELMORA_CLASS_LIBRARY_EXPORTS([] { return (factoryFunction)().classes(); }, &(factoryFunction)())

// In a library's namespace: its createObject (exported with
// `exportAttribute`) and createInstance<I>(), a new object of the class that
// implements I (e.g. createInstance<IFPItems>()), null when the library does
// not serve it.
#define VELMORA_CLASS_FACTORY_API(exportAttribute)                                              \
  using ::velmora::automation::kClassIdOf;                                                      \
  exportAttribute ::velmora::automation::ObjectRef createObject(                                \
      const ::velmora::automation::ClassId& classId);                                           \
  template <typename I>                                                                         \
  std::shared_ptr<I> createInstance() {                                                         \
    return ::velmora::automation::createInstanceWith<I>(createObject);                          \
  }
