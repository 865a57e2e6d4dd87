/*
 * Converts between UTF-8 and GBK with the platform codec; encoding gives nothing unless the codec
 * reports an exact result, while decoding always returns text.
 */
#include "gbk_text.h"

#include "platform/text_codec.h"

namespace termctl {

using velmora::platform::CodePage;

std::optional<std::string> utf8ToGbk(const std::string& utf8) {
  auto gbk = velmora::platform::encode(CodePage::Gbk, utf8);
  if (!gbk.exact()) return std::nullopt;
  return std::move(gbk.text);
}

std::string gbkToUtf8(const std::string& gbk) { return velmora::platform::decode(CodePage::Gbk, gbk).text; }

}  // namespace termctl
