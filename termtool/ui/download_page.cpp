/*
 * Builds the download page: a fixed-width list of terminals with tick boxes on the left, and on
 * the right the action buttons, the automatic-mode options and a splitter holding the record and
 * message panes. Every button and option signal is forwarded to a DownloadController. The page
 * owns that controller, and the controller drives the page back through the DownloadView methods
 * at the end of the file. Widgets the controller may enable or disable are registered in controls_
 * under a DownloadControl key. All widgets must exist before the controller is made, and the
 * controller is started only after the saved record format is in the combo box.
 */
#include "termtool/ui/download_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <set>

#include "termtool/texts.h"
#include "termtool/ui/labelled_spin_box.h"
#include "termtool/ui/qt_text.h"

namespace termtool::ui {

DownloadPage::DownloadPage(DownloadPageSetup setup, TermlinkWorker& worker, Clock& clock, StatusPanels& status,
                           Dialogs& dialogs, CurrentTerminal& current, PageSettings& settings, QWidget* parent)
    : QWidget(parent) {
  auto* machines = new QGroupBox(qs(texts::kMachineGroup));
  machines->setObjectName("GroupBox1");
  CLB1_ = new QListWidget;
  CLB1_->setObjectName("CLB1");
  (new QVBoxLayout(machines))->addWidget(CLB1_);
  machines->setFixedWidth(228);
  // The terminal list goes into controls_ as well, so the controller can disable it the same way
  // as the buttons.
  controls_[DownloadControl::TerminalList] = CLB1_;

  QWidget* options = buildOptions();
  QWidget* panes = buildPanes();
  auto* right = new QVBoxLayout;
  right->addWidget(options);
  right->addWidget(panes, 1);
  auto* root = new QHBoxLayout(this);
  root->addWidget(machines);
  root->addLayout(right, 1);

  // Made after every widget exists, because the controller is handed this page as its view; the
  // button lambdas built earlier only reach controller_ when they are clicked.
  controller_ = std::make_unique<DownloadController>(std::move(setup), worker, clock, *this, status, dialogs,
                                                     current, settings);
  // A saved format outside 0..3 is pulled to the nearest end, e.g. 7 gives index 3.
  // setCurrentIndex does not emit activated, so formatChosen is not called here.
  cbbDataFormat_->setCurrentIndex(std::clamp(settings.recordFormat(), 0, 3));
  controller_->start();
}

QPushButton* DownloadPage::button(const char* name, const char* caption, void (DownloadController::*action)()) {
  auto* b = new QPushButton(qs(caption));
  b->setObjectName(name);
  // The member pointer is called through controller_ at click time, which is why buildOptions can
  // create buttons before controller_ is set.
  connect(b, &QPushButton::clicked, this, [this, action] { (controller_.get()->*action)(); });
  return b;
}

QWidget* DownloadPage::buildOptions() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* btnDowload = button("btnDowload", texts::kDownloadButton, &DownloadController::downloadClicked);
  auto* btnDownAll = button("btnDownAll", texts::kDownAllButton, &DownloadController::downAllClicked);
  btnDownAll->setToolTip(qs(texts::kDownAllHint));
  auto* btnDeleAll = button("btnDeleAll", texts::kDeleteAllButton, &DownloadController::deleteAllClicked);
  auto* btnFind = button("btnFind", texts::kFindButton, &DownloadController::findClicked);
  auto* btnExportReal = button("btnExportReal", texts::kExportButton, &DownloadController::exportClicked);
  btnRealDowLoad_ = button("btnRealDowLoad", texts::kRealtimeStart, &DownloadController::realtimeClicked);
  // Registering each button under its key lets setEnabled(DownloadControl, bool) reach it.
  controls_[DownloadControl::Download] = btnDowload;
  controls_[DownloadControl::DownAll] = btnDownAll;
  controls_[DownloadControl::DeleteAll] = btnDeleAll;
  controls_[DownloadControl::Find] = btnFind;
  controls_[DownloadControl::ExportReal] = btnExportReal;
  controls_[DownloadControl::Realtime] = btnRealDowLoad_;
  grid->addWidget(btnDowload, 0, 0);
  grid->addWidget(btnDownAll, 0, 1);
  grid->addWidget(btnDeleAll, 0, 2);
  grid->addWidget(btnFind, 1, 0);
  grid->addWidget(btnExportReal, 1, 1);
  grid->addWidget(btnRealDowLoad_, 1, 2);

  CheckBox1_ = new QCheckBox(qs(texts::kIntervalBox));
  CheckBox1_->setObjectName("CheckBox1");
  Edit11_ = new QLineEdit("60");
  Edit11_->setObjectName("Edit11");
  Edit11_->setFixedWidth(40);
  CheckBox2_ = new QCheckBox(qs(texts::kDailyBox));
  CheckBox2_->setObjectName("CheckBox2");
  Edit10_ = new QLineEdit("10:00");
  Edit10_->setObjectName("Edit10");
  Edit10_->setMaxLength(5);
  Edit10_->setFixedWidth(48);
  // clicked fires only on user clicks and not on setChecked, so setIntervalTicked and
  // setDailyTicked from the controller do not echo back into it.
  connect(CheckBox1_, &QCheckBox::clicked, this, [this](bool on) { controller_->intervalBoxClicked(on); });
  connect(CheckBox2_, &QCheckBox::clicked, this, [this](bool on) { controller_->dailyBoxClicked(on); });

  auto* interval = new LabelledSpinBox(qs(texts::kRealtimeInterval), qs("时间间隔："));
  SpinEdit15_ = interval->spinBox();
  SpinEdit15_->setObjectName("SpinEdit15");
  // realtimeSeconds reads this value back; it starts at 2 and stays within 1 to 999.
  SpinEdit15_->setRange(1, 999);
  SpinEdit15_->setValue(2);

  auto* formatLabel = new QLabel(qs(texts::kDataFormatLabel));
  cbbDataFormat_ = new QComboBox;
  cbbDataFormat_->setObjectName("cbbDataFormat");
  for (const char* f : texts::kDataFormats) cbbDataFormat_->addItem(qs(f));
  // activated fires only when the user picks an entry, not on programmatic index changes.
  connect(cbbDataFormat_, &QComboBox::activated, this, [this](int index) { controller_->formatChosen(index); });

  auto* automatic = new QGridLayout;
  automatic->addWidget(CheckBox1_, 0, 0);
  automatic->addWidget(Edit11_, 0, 1);
  automatic->addWidget(CheckBox2_, 1, 0);
  automatic->addWidget(Edit10_, 1, 1);
  automatic->addWidget(interval, 2, 0, 1, 2);
  // The empty stretching column 2 pushes the note in column 3 to the right; the note spans the
  // three option rows, and the format row below spans all four columns.
  automatic->setColumnStretch(2, 1);
  auto* note = new QLabel(qs(texts::kDownloadNote));
  note->setObjectName("lblNote");
  note->setStyleSheet("color: #c00000");
  automatic->addWidget(note, 0, 3, 3, 1);
  auto* format = new QHBoxLayout;
  format->addWidget(formatLabel);
  format->addWidget(cbbDataFormat_, 1);
  automatic->addLayout(format, 3, 0, 1, 4);
  grid->addLayout(automatic, 2, 0, 1, 3);
  return box;
}

QWidget* DownloadPage::buildPanes() {
  RichEdit1_ = new QPlainTextEdit;
  RichEdit1_->setObjectName("RichEdit1");
  // Records are kept one per line without wrapping; unlike the message pane, this pane stays
  // editable.
  RichEdit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoError_ = new QPlainTextEdit;
  MemoError_->setObjectName("MemoError");
  MemoError_->setReadOnly(true);
  offerClearing(RichEdit1_);
  offerClearing(MemoError_);

  auto* records = new QWidget;
  auto* recordsLayout = new QVBoxLayout(records);
  recordsLayout->setContentsMargins(0, 0, 0, 0);
  recordsLayout->setSpacing(1);
  recordsLayout->addWidget(new QLabel(qs(texts::kRecordsHeading)));
  recordsLayout->addWidget(RichEdit1_);
  auto* messages = new QWidget;
  auto* messagesLayout = new QVBoxLayout(messages);
  messagesLayout->setContentsMargins(0, 0, 0, 0);
  messagesLayout->setSpacing(1);
  auto* splitterCaption = new QLabel(qs(texts::kMessagesHeading));
  splitterCaption->setObjectName("Splitter1Caption");
  messagesLayout->addWidget(splitterCaption);
  messagesLayout->addWidget(MemoError_);

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(records);
  splitter->addWidget(messages);
  // The record pane gets three parts of any extra height for every two the message pane gets.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  return splitter;
}

// The popup menu "清除" empties the pane it was opened on.
void DownloadPage::offerClearing(QPlainTextEdit* pane) {
  pane->setContextMenuPolicy(Qt::CustomContextMenu);
  // The lambda holds the pane pointer. A fresh menu is built on the stack for each request, and
  // exec blocks until it closes, so the menu and its action are gone afterwards.
  connect(pane, &QWidget::customContextMenuRequested, this, [pane](const QPoint& at) {
    pane->setFocus();
    QMenu menu(pane);
    menu.setObjectName("pmPanes");
    QAction* clear = menu.addAction(qs(texts::kClearPane));
    clear->setObjectName("miClear");
    connect(clear, &QAction::triggered, pane, &QPlainTextEdit::clear);
    menu.exec(pane->mapToGlobal(at));
  });
}

void DownloadPage::showTerminals(const std::vector<std::string>& entries) {
  // Ticks are remembered by text before clearing. E.g. ticked {A} with new entries {A, B} gives A
  // ticked and B unticked, and every item whose text was ticked is ticked again.
  const std::vector<std::string> ticked = tickedEntries();
  const std::set<std::string> keep(ticked.begin(), ticked.end());
  CLB1_->clear();
  for (const auto& e : entries) {
    auto* item = new QListWidgetItem(qs(e), CLB1_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(keep.count(e) ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<std::string> DownloadPage::tickedEntries() const {
  std::vector<std::string> ticked;
  for (int i = 0; i < CLB1_->count(); ++i) {
    if (CLB1_->item(i)->checkState() == Qt::Checked) ticked.push_back(ss(CLB1_->item(i)->text()));
  }
  return ticked;
}

// at throws std::out_of_range for a control that was never put into controls_.
void DownloadPage::setEnabled(DownloadControl control, bool enabled) { controls_.at(control)->setEnabled(enabled); }

void DownloadPage::setRealtimeCaption(const std::string& caption) { btnRealDowLoad_->setText(qs(caption)); }

void DownloadPage::setIntervalTicked(bool ticked) { CheckBox1_->setChecked(ticked); }

void DownloadPage::setDailyTicked(bool ticked) { CheckBox2_->setChecked(ticked); }

std::string DownloadPage::intervalMinutesText() const { return ss(Edit11_->text()); }

void DownloadPage::setIntervalMinutesText(const std::string& text) { Edit11_->setText(qs(text)); }

void DownloadPage::focusIntervalMinutes() { Edit11_->setFocus(); }

std::string DownloadPage::dailyTimeText() const { return ss(Edit10_->text()); }

int DownloadPage::realtimeSeconds() const { return SpinEdit15_->value(); }

void DownloadPage::clearRecords() { RichEdit1_->clear(); }

void DownloadPage::showRecords(const std::vector<std::string>& lines) {
  QStringList text;
  for (const auto& line : lines) text << qs(line);
  // Lines are joined with newlines, so recordLines splits them back into the same list as long as
  // no line holds a newline itself.
  RichEdit1_->setPlainText(text.join('\n'));
}

void DownloadPage::appendRecord(const std::string& line) { RichEdit1_->appendPlainText(qs(line)); }

std::vector<std::string> DownloadPage::recordLines() const {
  const QString text = RichEdit1_->toPlainText();
  // An empty pane gives no lines rather than one empty line. Otherwise a trailing newline yields a
  // final empty string: "a\nb\n" gives "a", "b" and "".
  if (text.isEmpty()) return {};
  std::vector<std::string> lines;
  for (const QString& line : text.split('\n')) lines.push_back(ss(line));
  return lines;
}

void DownloadPage::clearMessages() { MemoError_->clear(); }

void DownloadPage::appendMessage(const std::string& line) { MemoError_->appendPlainText(qs(line)); }

}  // namespace termtool::ui
