/*
 * Writes, removes and looks up the keys that say which shared object serves a class, all under
 * SOFTWARE\Classes of a tree passed in. Registration writes the class key with its ProgID, the
 * InprocServer32 subkey with the library path and threading model, a ProgID subkey, and a ProgID
 * key that points back to the class id. Lookup goes from GUID text or a ProgID to a ClassId, and
 * from a ClassId to the recorded path.
 */
#include "automation/server_registration.h"

namespace velmora::automation {
namespace {

const std::string kClasses = "SOFTWARE\\Classes\\";

std::string classKey(const ClassId& id) { return kClasses + "CLSID\\" + id.text(); }

}  // namespace

void registerServerClasses(RegistryKey& root, const std::string& libraryPath,
                           std::span<const ServerClass> classes) {
  for (const ServerClass& c : classes) {
    // createKey returns an existing key, so registering again overwrites the values in place.
    RegistryKey& key = root.createKey(classKey(c.classId));
    key.writeString("", c.progId);
    RegistryKey& server = key.createKey("InprocServer32");
    server.writeString("", libraryPath);
    server.writeString("ThreadingModel", c.threadingModel);
    key.createKey("ProgID").writeString("", c.progId);
    root.createKey(kClasses + c.progId + "\\CLSID").writeString("", c.classId.text());
  }
}

void unregisterServerClasses(RegistryKey& root, std::span<const ServerClass> classes) {
  for (const ServerClass& c : classes) {
    root.deleteKey(classKey(c.classId));
    // An empty ProgID would make the path end at the Classes key with an empty last level, so it
    // is skipped.
    if (!c.progId.empty()) root.deleteKey(kClasses + c.progId);
  }
}

std::optional<std::string> serverPathOf(const RegistryKey& root, const ClassId& classId) {
  const RegistryKey* server = root.openKey(classKey(classId) + "\\InprocServer32");
  return server != nullptr ? server->readString("") : std::nullopt;
}

std::optional<ClassId> resolveClassText(const RegistryKey& root, std::string_view text) {
  if (auto id = ClassId::parse(text)) return id;
  // A backslash would make the text reach a deeper key instead of naming one ProgID.
  if (text.empty() || text.find('\\') != std::string_view::npos) return std::nullopt;
  try {
    const RegistryKey* key = root.openKey(kClasses + std::string(text) + "\\CLSID");
    if (key == nullptr) return std::nullopt;
    const auto value = key->readString("");
    return value ? ClassId::parse(*value) : std::nullopt;
  } catch (const RegistryError&) {  // not a possible key name
    return std::nullopt;
  }
}

}  // namespace velmora::automation
