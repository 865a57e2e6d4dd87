/*
 * Builds the main window. It loads settings and the terminal list from the host folder, creates
 * the download and registration tabs and a three-panel status bar, and fetches the library version
 * in the background. The window also serves as the StatusPanels that the download page writes to.
 * On close it asks the download controller first and, if the close is allowed, writes the terminal
 * list and settings back.
 */
#include "termtool/ui/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include "termtool/registration_controller.h"
#include "termtool/texts.h"
#include "termtool/ui/download_page.h"
#include "termtool/ui/qt_dialogs.h"
#include "termtool/ui/qt_text.h"
#include "termtool/ui/registration_page.h"

namespace termtool::ui {

namespace {

// A given Dialogs is used as it is; otherwise a QtDialogs is created and kept alive by own.
// ownDialogs_ is declared before dialogs_, so it is already constructed when this runs.
Dialogs& chooseDialogs(Dialogs* given, std::unique_ptr<Dialogs>& own, QWidget* parent) {
  if (given != nullptr) return *given;
  own = std::make_unique<QtDialogs>(parent);
  return *own;
}

}  // namespace

TFMHard::TFMHard(std::string hostFolder, TermlinkWorker& worker, Clock& clock, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      hostFolder_(std::move(hostFolder)),
      zc_(hostFolder_),
      settings_(hostFolder_),
      dialogs_(chooseDialogs(dialogs, ownDialogs_, this)) {
  setObjectName("FMHard");
  setWindowTitle(qs(texts::kMainCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QFont font(qs("宋体"));
  font.setPixelSize(12);
  setFont(font);

  // Settings and terminals are loaded before the pages exist, because the download page reads the
  // saved record format and the registration page takes the list.
  settings_.load();
  terminals_.assign(zc_.terminalList());

  pages_ = new QTabWidget;
  pages_->setObjectName("PageControl1");
  downloadPage_ = new DownloadPage({hostFolder_, zc_.text(texts::kStartDownloadKey, texts::kStartDownloadDefault),
                                    zc_.textIfSet(texts::kUnshownFileKey)},
                                   worker, clock, *this, dialogs_, current_, settings_);
  downloadPage_->setObjectName("tsDownload");
  registrationPage_ = new RegistrationPage(
      terminals_, {serialPortChoices(), zc_.typeChoices(), zc_.useChoices()}, dialogs_);
  registrationPage_->setObjectName("tsRegister");
  pages_->addTab(downloadPage_, qs(texts::kDownloadPage));
  pages_->addTab(registrationPage_, qs(texts::kRegistrationPage));
  setCentralWidget(pages_);
  buildStatusBar();

  downloadPage_->showTerminals(terminals_.entries());
  // After the first fill, every change to the list refills the download page's list, keeping its
  // ticks.
  terminals_.onChanged([this] { downloadPage_->showTerminals(terminals_.entries()); });

  // The shared string outlives both lambdas: the first fills it through the Termlink, and the
  // second writes it into the third status panel.
  auto version = std::make_shared<std::string>();
  worker.run([version](Termlink& termlink) { *version = termlink.getVersion(); },
             [this, version] { setPanel(2, texts::kDllVersion + *version); });

  setFixedSize(kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the fixed-size window on the primary screen's usable area when a screen is present.
    move(screen->availableGeometry().center() - rect().center());
  }
}

TFMHard::~TFMHard() = default;

void TFMHard::buildStatusBar() {
  auto* bar = new QStatusBar;
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  const int widths[3] = {350, 200, 50};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    // The last panel takes what is left, as the others keep their widths.
    if (i < 2) panels_[i]->setFixedWidth(widths[i]);
    else panels_[i]->setMinimumWidth(widths[i]);
    bar->addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  setStatusBar(bar);
}

void TFMHard::setPanel(int panel, const std::string& text) {
  // Indexes outside 0..2 are ignored.
  if (panel >= 0 && panel < 3) panels_[panel]->setText(qs(text));
}

void TFMHard::closeEvent(QCloseEvent* event) {
  // A refusal text keeps the window open, and nothing is saved.
  if (auto refusal = downloadPage_->controller().closeRefusal()) {
    dialogs_.warn(*refusal);
    event->ignore();
    return;
  }
  zc_.saveTerminalList(terminals_.entries());
  settings_.save();
  event->accept();
}

}  // namespace termtool::ui
