// Creating an object by class identifier: the registry store names the
// shared object that serves the class, the object is loaded (once, never
// unloaded) and its factory makes the object.
#pragma once

#include <memory>
#include <string>

#include "automation/automation_api.h"
#include "automation/automation_error.h"
#include "automation/class_id.h"
#include "automation/plugin_abi.h"
#include "automation/registry_store.h"
#include "automation/variant.h"

namespace velmora::automation {

enum class CreationFailure {
  classNotRegistered,   // no server recorded for the class
  untrustedStore,       // the store file may not decide what code is loaded
  untrustedServerPath,  // the recorded path is relative or the file is not safe to load
  serverNotLoadable,    // the shared object does not load
  noFactory,            // the shared object exports no factory
  classNotAvailable,    // the factory does not serve the class
  creationFailed,       // the factory failed to make the object
  noInterface,          // the object lacks the interface asked for
};

class VELMORA_AUTOMATION_API ObjectCreationError : public AutomationError {
 public:
  ObjectCreationError(CreationFailure failure, const std::string& description);
  ~ObjectCreationError() override;

  CreationFailure failure() const { return failure_; }

 private:
  CreationFailure failure_;
};

// Throws ObjectCreationError.
VELMORA_AUTOMATION_API ObjectRef createObject(const RegistryStore& store, const ClassId& classId);

// The same with the store's content already read (`snapshot`, from
// store.read()): many objects made in a row read the store file once. The
// store is still checked for trust every time.
VELMORA_AUTOMATION_API ObjectRef createObject(const RegistryStore& store, const RegistryKey& snapshot,
                                              const ClassId& classId);

// A class whose server is found, checked and loaded: each further object
// of it costs one call of the server's factory.
class VELMORA_AUTOMATION_API LoadedClass {
 public:
  LoadedClass(ClassId classId, std::string serverPath, CreateObjectFunction* factory);

  // A new object of the class. Throws ObjectCreationError.
  ObjectRef create() const;
  const ClassId& classId() const { return classId_; }

 private:
  ClassId classId_;
  std::string serverPath_;
  CreateObjectFunction* factory_;
};

// Finds and loads the server of `classId` as createObject does, trust
// check included. Throws ObjectCreationError.
VELMORA_AUTOMATION_API LoadedClass loadClass(const RegistryStore& store, const RegistryKey& snapshot,
                                             const ClassId& classId);

template <typename Interface>
std::shared_ptr<Interface> interfaceOf(ObjectRef object, const ClassId& classId) {
  auto typed = std::dynamic_pointer_cast<Interface>(std::move(object));
  if (!typed) {
    throw ObjectCreationError(CreationFailure::noInterface,
                              "the object of class " + classId.text() + " lacks the interface asked for");
  }
  return typed;
}

template <typename Interface>
std::shared_ptr<Interface> createObjectAs(const RegistryStore& store, const RegistryKey& snapshot,
                                          const ClassId& classId) {
  return interfaceOf<Interface>(createObject(store, snapshot, classId), classId);
}

template <typename Interface>
std::shared_ptr<Interface> createObjectAs(const RegistryStore& store, const ClassId& classId) {
  return interfaceOf<Interface>(createObject(store, classId), classId);
}

}  // namespace velmora::automation
