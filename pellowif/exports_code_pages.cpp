// Exports for Chinese code pages and text checks.
#include <cstring>

#include "pellowif/code_pages.h"
#include "pellowif/export.h"
#include "pellowif/pellowif.h"

using namespace pellowif;

namespace {

// The converted text into `out`, which holds as many bytes as the text and
// its terminating zero.
BOOL convertInto(const char* text, char* out, std::string (*convert)(std::string_view)) {
  if (text == nullptr || out == nullptr) return 1;
  const std::size_t length = std::strlen(text);
  const std::string converted = length < 2 ? std::string(text, length) : convert(std::string_view(text, length));
  const std::size_t n = converted.size() <= length ? converted.size() : length;
  std::memmove(out, converted.data(), n);
  out[n] = '\0';
  return 1;
}

}  // namespace

PW_EXPORT BOOL GBTBIG5(const char* text, char* out) {
  return guarded([=] { return convertInto(text, out, code_pages::gbToBig5); }, 1);
}

PW_EXPORT BOOL BIG5TGB(const char* text, char* out) {
  return guarded([=] { return convertInto(text, out, code_pages::big5ToGb); }, 1);
}

PW_EXPORT int GetSystemLangID(void) { return code_pages::systemCodePage(); }

PW_EXPORT BOOL CheckCRC16(const char* text) {
  return guarded([=] { return text != nullptr && code_pages::checkCrc16(text) ? 1 : 0; }, 0);
}
