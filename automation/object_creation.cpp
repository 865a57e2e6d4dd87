/*
 * Creates objects by class identifier: the store is read, the class's server path looked up, the
 * plug-in loaded and its factory called. The identifier-only createObject reads a snapshot and
 * goes through the snapshot overload into loadClass; LoadedClass keeps the factory so that later
 * objects skip the lookup and loading. Every failure leaves as an ObjectCreationError whose
 * failure code names the step that failed.
 */
#include "automation/object_creation.h"

#include "automation/plugin_loader.h"
#include "automation/server_registration.h"

namespace velmora::automation {

ObjectCreationError::ObjectCreationError(CreationFailure failure, const std::string& description)
    : AutomationError("Automation", description), failure_(failure) {}

ObjectCreationError::~ObjectCreationError() = default;

ObjectRef createObject(const RegistryStore& store, const ClassId& classId) {
  std::optional<RegistryKey> snapshot;
  try {
    // An untrusted store is not read; an empty key goes on instead, so loadClass reports the
    // distrust as untrustedStore, while a failed read counts as classNotRegistered.
    if (!store.distrustReason()) snapshot = store.read();
  } catch (const RegistryError& e) {
    throw ObjectCreationError(CreationFailure::classNotRegistered, e.what());
  }
  if (!snapshot) return createObject(store, RegistryKey(), classId);
  return createObject(store, *snapshot, classId);
}

ObjectRef createObject(const RegistryStore& store, const RegistryKey& snapshot, const ClassId& classId) {
  return loadClass(store, snapshot, classId).create();
}

LoadedClass loadClass(const RegistryStore& store, const RegistryKey& snapshot, const ClassId& classId) {
  // Checked on every call, also when the caller supplies its own snapshot.
  if (auto reason = store.distrustReason()) {
    throw ObjectCreationError(CreationFailure::untrustedStore,
                              "refusing the registry store: " + *reason);
  }
  std::optional<std::string> path;
  try {
    path = serverPathOf(snapshot, classId);
  } catch (const RegistryError& e) {
    throw ObjectCreationError(CreationFailure::classNotRegistered, e.what());
  }
  if (!path) {
    throw ObjectCreationError(CreationFailure::classNotRegistered,
                              "class " + classId.text() + " is not registered");
  }
  CreateObjectFunction* factory = loadPluginFactory(*path);
  return LoadedClass(classId, std::move(*path), factory);
}

LoadedClass::LoadedClass(ClassId classId, std::string serverPath, CreateObjectFunction* factory)
    : classId_(std::move(classId)), serverPath_(std::move(serverPath)), factory_(factory) {}

ObjectRef LoadedClass::create() const {
  ObjectRef object;
  // The factory gets the canonical braced text; kPluginOk with a null object falls through to
  // creationFailed, as does any code other than the two named ones.
  switch (factory_(classId_.text().c_str(), &object)) {
    case kPluginOk:
      if (object) return object;
      break;
    case kPluginClassNotAvailable:
      throw ObjectCreationError(CreationFailure::classNotAvailable,
                                serverPath_ + " does not serve class " + classId_.text());
    default:
      break;
  }
  throw ObjectCreationError(CreationFailure::creationFailed,
                            serverPath_ + " failed to create an object of class " + classId_.text());
}

}  // namespace velmora::automation
