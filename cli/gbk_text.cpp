#include "gbk_text.h"

#include <iconv.h>

#include <cerrno>

namespace termctl {

namespace {

std::optional<std::string> convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> utf8ToGbk(const std::string& utf8) { return convert("GBK", "UTF-8", utf8); }

std::string gbkToUtf8(const std::string& gbk) { return convert("UTF-8", "GBK", gbk).value_or(gbk); }

}  // namespace termctl
