// Terminals take GBK text; the command line speaks UTF-8.
#pragma once

#include <optional>
#include <string>

namespace termctl {

// Nothing when the text has a character GBK cannot hold (or is not UTF-8):
// a changed name or message is never sent.
std::optional<std::string> utf8ToGbk(const std::string& utf8);
// Bytes that are not GBK come out as '?'.
std::string gbkToUtf8(const std::string& gbk);

}  // namespace termctl
