/*
 * Converts between UTF-8 and the GBK and Big5 code pages, and maps simplified Chinese to
 * traditional and back, with ICU. Every path passes through UTF-16: encode turns UTF-8 into UTF-16
 * and then into the code page, decode goes the other way, and the mappings convert in and out
 * around an ICU transliterator. Each thread keeps its own converter per code page and its own
 * transliterators in thread_local objects, so no locking is needed. A converter's count is reset
 * at the start of each call and added to the caller's ConvertedText afterwards.
 */
#include "platform/text_codec.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace velmora::platform {

namespace {

constexpr char kReplacement = '?';
constexpr UChar kReplacementUnit = u'?';

// ICU takes lengths as int32_t, so a size past INT32_MAX throws length_error instead of wrapping
// to a negative length.
int32_t length32(std::size_t n) {
  if (n > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("text codec: text too long");
  return static_cast<int32_t>(n);
}

// Only these reasons are replaced; ICU also calls the callbacks for other reasons such as reset or
// close, which pass untouched.
bool isConversionError(UConverterCallbackReason reason) {
  return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// UTF-8 to UTF-16; every ill-formed sequence becomes one '?'.
std::u16string utf8ToUtf16(std::string_view utf8, std::size_t& replaced) {
  const int32_t length = length32(utf8.size());
  // One byte gives at most one unit and four bytes give two, and a '?' for an ill-formed sequence
  // takes one unit, so the byte count is always enough room.
  std::u16string out(static_cast<std::size_t>(length), u'\0');  // never more units than bytes
  int32_t written = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  // substitutions counts each ill-formed sequence given as '?', and it is then added to replaced.
  u_strFromUTF8WithSub(out.data(), length, &written, utf8.data(), length, kReplacementUnit, &substitutions,
                       &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("text codec: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(written));
  replaced += static_cast<std::size_t>(substitutions);
  return out;
}

// UTF-16 that came out of this unit (well formed) to UTF-8.
std::string utf16ToUtf8(const UChar* text, int32_t length) {
  std::string out;
  // The false first argument makes the UnicodeString a read-only alias of text, so the units are
  // not copied before toUTF8String.
  icu::UnicodeString(false, text, length).toUTF8String(out);
  return out;
}

// One ICU converter for a code page, counting what it replaces.
class Converter {
 public:
  // Both callbacks get this object as their context, so what they replace is counted on this
  // Converter.
  explicit Converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    handle_ = ucnv_open(name, &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("text codec: no converter ") + name);
    ucnv_setFromUCallBack(handle_, onUnencodable, this, nullptr, nullptr, &status);
    ucnv_setToUCallBack(handle_, onUndecodable, this, nullptr, nullptr, &status);
    // A failure to install either callback closes the converter before throwing, because the
    // destructor does not run when the constructor throws.
    if (U_FAILURE(status)) {
      ucnv_close(handle_);
      throw std::runtime_error(std::string("text codec: ") + u_errorName(status));
    }
  }
  ~Converter() { ucnv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string fromUtf16(std::u16string_view text, std::size_t& replaced) {
    const int32_t length = length32(text.size());
    // UCNV_GET_MAX_BYTES_FOR_STRING bounds the output for length units at the converter's widest
    // character, so the buffer is sized once and then cut to the n bytes written.
    std::string out(static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(handle_))),
                    '\0');
    // Reset first: onUnencodable increments it during ucnv_fromUChars, and the total goes to the
    // caller afterwards.
    replaced_ = 0;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(handle_, out.data(), length32(out.size()), text.data(), length, &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("text codec: ") + u_errorName(status));
    out.resize(static_cast<std::size_t>(n));
    replaced += replaced_;
    return out;
  }

  std::u16string toUtf16(std::string_view bytes, std::size_t& replaced) {
    const int32_t length = length32(bytes.size());
    // Mostly one unit per byte or fewer; measured again when not.
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    replaced_ = 0;
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(handle_, out.data(), length, bytes.data(), length, &status);
    // When the guess is too small, ICU still returns the needed length in n; the buffer grows to
    // it, the count is reset because the first pass already counted, and the whole text is
    // converted again.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(n));
      replaced_ = 0;
      status = U_ZERO_ERROR;
      n = ucnv_toUChars(handle_, out.data(), n, bytes.data(), length, &status);
    }
    if (U_FAILURE(status)) throw std::runtime_error(std::string("text codec: ") + u_errorName(status));
    out.resize(static_cast<std::size_t>(n));
    replaced += replaced_;
    return out;
  }

 private:
  static void onUnencodable(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                            UConverterCallbackReason reason, UErrorCode* status) {
    // Returning without touching status leaves ICU's handling of the other reasons as it is.
    if (!isConversionError(reason)) return;
    ++static_cast<Converter*>(const_cast<void*>(context))->replaced_;
    *status = U_ZERO_ERROR;
    // One '?' byte per unencodable character; a character beyond the BMP arrives as one code
    // point, so it too gives a single mark.
    ucnv_cbFromUWriteBytes(args, &kReplacement, 1, 0, status);
  }

  static void onUndecodable(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* status) {
    if (!isConversionError(reason)) return;
    ++static_cast<Converter*>(const_cast<void*>(context))->replaced_;
    *status = U_ZERO_ERROR;
    // One '?' unit for each invalid byte sequence as ICU delimits it.
    ucnv_cbToUWriteUChars(args, &kReplacementUnit, 1, 0, status);
  }

  UConverter* handle_ = nullptr;
  std::size_t replaced_ = 0;
};

// Opened on a thread's first use of the code page.
Converter& converter(CodePage page) {
  // Each thread_local is built on the first call for its code page in a thread and closed when
  // that thread exits; Big5 uses windows-950-2000 and any other page windows-936-2000.
  if (page == CodePage::Big5) {
    thread_local Converter big5("windows-950-2000");
    return big5;
  }
  thread_local Converter gbk("windows-936-2000");
  return gbk;
}

std::unique_ptr<icu::Transliterator> openTransliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
  if (U_FAILURE(status) || t == nullptr) throw std::runtime_error(std::string("text codec: no transliterator ") + id);
  return t;
}

ConvertedText transliterate(const icu::Transliterator& transliterator, std::string_view utf8) {
  ConvertedText result;
  // Ill-formed UTF-8 is replaced and counted on the way in; characters the transliterator has no
  // other form for pass unchanged and are not counted.
  const std::u16string units = utf8ToUtf16(utf8, result.replaced);
  icu::UnicodeString text(units.data(), length32(units.size()));
  transliterator.transliterate(text);
  result.text = utf16ToUtf8(text.getBuffer(), text.length());
  return result;
}

}  // namespace

ConvertedText encode(CodePage page, std::string_view utf8) {
  ConvertedText result;
  const std::u16string units = utf8ToUtf16(utf8, result.replaced);
  // Both stages add to result.replaced, first ill-formed UTF-8, then characters the code page
  // lacks; for "张😀三" to GBK that is 0, then 1.
  result.text = converter(page).fromUtf16(units, result.replaced);
  return result;
}

ConvertedText decode(CodePage page, std::string_view bytes) {
  ConvertedText result;
  const std::u16string units = converter(page).toUtf16(bytes, result.replaced);
  result.text = utf16ToUtf8(units.data(), length32(units.size()));
  return result;
}

ConvertedText traditionalToSimplified(std::string_view utf8) {
  // Built on the first call in each thread; if the rule is missing the throw comes from here, and
  // the next call in that thread tries again.
  thread_local const std::unique_ptr<icu::Transliterator> simplify = openTransliterator("Traditional-Simplified");
  return transliterate(*simplify, utf8);
}

ConvertedText simplifiedToTraditional(std::string_view utf8) {
  thread_local const std::unique_ptr<icu::Transliterator> traditionalize =
      openTransliterator("Simplified-Traditional");
  return transliterate(*traditionalize, utf8);
}

bool isValidUtf8(std::string_view text) {
  const int32_t length = length32(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT moves i past one sequence and sets c negative when it is ill-formed, which covers
    // overlong forms, surrogates and values past U+10FFFF.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace velmora::platform
