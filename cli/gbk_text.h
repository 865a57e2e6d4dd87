// Terminals take GBK text; the command line speaks UTF-8.
#pragma once

#include <optional>
#include <string>

namespace termctl {

// Nothing when the text has a character GBK cannot hold.
std::optional<std::string> utf8ToGbk(const std::string& utf8);
std::string gbkToUtf8(const std::string& gbk);

}  // namespace termctl
