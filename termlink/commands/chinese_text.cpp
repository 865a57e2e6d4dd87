#include "termlink/commands/chinese_text.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

#include "termlink/library_state.h"

namespace termlink::commands {

namespace {

struct Converter {
  UConverter* handle = nullptr;
  explicit Converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    handle = ucnv_open(name, &status);
    if (U_FAILURE(status)) handle = nullptr;
  }
  ~Converter() {
    if (handle != nullptr) ucnv_close(handle);
  }
};

icu::Transliterator* simplifier() {
  static std::unique_ptr<icu::Transliterator> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  return instance.get();
}

}  // namespace

std::string traditionalToSimplifiedGbk(const std::string& big5) {
  Converter from("windows-950-2000");
  Converter to("windows-936-2000");
  icu::Transliterator* simplify = simplifier();
  if (from.handle == nullptr || to.handle == nullptr || simplify == nullptr) return big5;

  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text(big5.data(), static_cast<int32_t>(big5.size()), from.handle, status);
  if (U_FAILURE(status)) return big5;
  simplify->transliterate(text);

  std::string out(static_cast<std::size_t>(text.length()) * 2 + 1, '\0');
  status = U_ZERO_ERROR;
  const char substitute = '?';
  ucnv_setSubstChars(to.handle, &substitute, 1, &status);
  status = U_ZERO_ERROR;
  int32_t n = text.extract(out.data(), static_cast<int32_t>(out.size()), to.handle, status);
  if (U_FAILURE(status)) return big5;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string nameForTerminal(const std::string& name) {
  return lib().settings.Language == 1 ? traditionalToSimplifiedGbk(name) : name;
}

}  // namespace termlink::commands
