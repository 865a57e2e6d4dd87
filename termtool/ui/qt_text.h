// Our strings are UTF-8; Qt's are QString.
#pragma once

#include <QString>
#include <string>

namespace termtool::ui {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline QString qs(const char* text) { return QString::fromUtf8(text); }
inline std::string ss(const QString& text) { return text.toStdString(); }

}  // namespace termtool::ui
