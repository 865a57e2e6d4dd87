/*
 * Sets up the application object: a proxy style that changes one style hint, substitute fonts for
 * one CJK family name, the Qt base translation for simplified Chinese, and a notify override that
 * turns exceptions from event handling into error boxes.
 */
#include "termtool/ui/tool_application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTranslator>
#include <exception>

#include "termtool/texts.h"
#include "termtool/ui/qt_text.h"

namespace termtool::ui {

namespace {

class ToolStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // This hint is the wait in milliseconds before a tooltip shows; every other hint keeps the
    // base style's answer.
    if (hint == SH_ToolTip_WakeUpDelay) return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

ToolApplication::ToolApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new ToolStyle);
  QFont::insertSubstitutions(qs("宋体"), {"SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC"});
  // Qt's own buttons and dialogs speak the operator's language ("是"/"否").
  auto* translator = new QTranslator(this);
  // When no qtbase file for that locale is found, load fails and Qt's own texts stay untranslated.
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
}

bool ToolApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    QMessageBox::critical(activeWindow(), qs(texts::kError), QString::fromUtf8(e.what()));
  } catch (...) {
    QMessageBox::critical(activeWindow(), qs(texts::kError), QString());
  }
  // Reached only after an exception; false reports the event as not handled.
  return false;
}

}  // namespace termtool::ui
