// The registry store's text: parsed, and what parses written again and
// parsed again to the same keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "automation/registry_key.h"
#include "automation/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora::automation;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written;
  try {
    written = formatRegistry(parseRegistry(text));
  } catch (const RegistryError&) {
    return 0;
  }
  // What the store writes it must read back as it was: a throw here escapes.
  if (formatRegistry(parseRegistry(written)) != written) __builtin_trap();
  return 0;
}
