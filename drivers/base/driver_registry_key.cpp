/*
 * Resolves a class text to a class identifier against one read of the registry store, then has the
 * store create that class as IMachine; both a failed registry read and an unknown text throw
 * ObjectCreationError with classNotRegistered.
 */
#include "drivers/base/driver_registry_key.h"

#include "automation/object_creation.h"
#include "automation/server_registration.h"

namespace velmora::drivers {

std::shared_ptr<machine::IMachine> createMachine(const automation::RegistryStore& store,
                                                 std::string_view classText) {
  using automation::CreationFailure;
  using automation::ObjectCreationError;
  std::optional<automation::ClassId> classId;
  try {
    classId = automation::resolveClassText(store.read(), classText);
  } catch (const automation::RegistryError& e) {
    throw ObjectCreationError(CreationFailure::classNotRegistered, e.what());
  }
  // An empty result means the text named no registered class.
  if (!classId) {
    throw ObjectCreationError(CreationFailure::classNotRegistered,
                              "no class \"" + std::string(classText) + "\" is registered");
  }
  return automation::createObjectAs<machine::IMachine>(store, *classId);
}

}  // namespace velmora::drivers
