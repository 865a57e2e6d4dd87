/*
 * Prepares names for the terminal: when the Language setting is 1, Big5 text is decoded, turned
 * from traditional into simplified characters and encoded as GBK; otherwise the name passes
 * through unchanged.
 */
#include "termlink/commands/chinese_text.h"

#include "platform/text_codec.h"
#include "termlink/library_state.h"

namespace termlink::commands {

std::string traditionalToSimplifiedGbk(const std::string& big5) {
  using velmora::platform::CodePage;
  const auto unicode = velmora::platform::decode(CodePage::Big5, big5);
  const auto simplified = velmora::platform::traditionalToSimplified(unicode.text);
  return velmora::platform::encode(CodePage::Gbk, simplified.text).text;
}

std::string nameForTerminal(const std::string& name) {
  // Any Language value other than 1 returns the bytes as given.
  return lib().settings.Language == 1 ? traditionalToSimplifiedGbk(name) : name;
}

}  // namespace termlink::commands
