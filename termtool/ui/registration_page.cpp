/*
 * Builds the registration page: an edit panel for one terminal's machine number, port, type,
 * address and use, the list of registered terminals, and five buttons. The buttons, the type
 * choice and the list selection are forwarded to a RegistrationController. The controller holds
 * the editing logic and drives the page back through fields, showFields, showList, selectRow and
 * setEditing. setEditing switches between browsing, where add, edit and delete work on the list,
 * and editing, where only the panel, save and cancel are enabled. List refills and programmatic
 * selection run with signals blocked, so the controller hears only the user's own selections.
 */
#include "termtool/ui/registration_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "termtool/terminal_entry.h"
#include "termtool/texts.h"
#include "termtool/ui/qt_text.h"

namespace termtool::ui {

namespace {

// Combo entries keep the order of items, so a combo index is a position in the matching choices
// list.
QComboBox* choiceBox(const char* name, const std::vector<std::string>& items) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  for (const auto& item : items) box->addItem(qs(item));
  return box;
}

}  // namespace

RegistrationPage::RegistrationPage(TerminalList& list, RegistrationChoices choices, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent) {
  pnlEdit_ = new QWidget;
  pnlEdit_->setObjectName("pnlEdit");
  edtJH_ = new QLineEdit;
  edtJH_->setObjectName("edtJH");
  // Only digits are accepted, and the empty text is accepted too.
  edtJH_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtJH_));
  cbbCom_ = choiceBox("cbbCom", choices.ports);
  cbbType_ = choiceBox("cbbType", choices.types);
  edtIP_ = new QLineEdit;
  edtIP_->setObjectName("edtIP");
  cbbUse_ = choiceBox("cbbUse", choices.uses);

  auto* form = new QFormLayout(pnlEdit_);
  form->addRow(qs(texts::kMachineLabel), edtJH_);
  form->addRow(qs(texts::kPortLabel), cbbCom_);
  form->addRow(qs(texts::kTypeLabel), cbbType_);
  form->addRow(qs(texts::kAddressLabel), edtIP_);
  form->addRow(qs(texts::kUseLabel), cbbUse_);

  LB1_ = new QListWidget;
  LB1_->setObjectName("LB1");

  // Created before the buttons, whose lambdas reach it only when clicked; start runs last, once
  // every widget and connection exists.
  controller_ = std::make_unique<RegistrationController>(list, std::move(choices), *this, dialogs);

  btnAdd_ = button("btnAdd", texts::kAdd, &RegistrationController::add);
  btnEdit_ = button("btnEdit", texts::kEdit, &RegistrationController::edit);
  btnDelete_ = button("btnDelete", texts::kDelete, &RegistrationController::remove);
  btnSave_ = button("btnSave", texts::kSave, &RegistrationController::save);
  btnCancel_ = button("btnCancel", texts::kCancel, &RegistrationController::cancel);

  auto* buttons = new QHBoxLayout;
  for (auto* b : {btnAdd_, btnEdit_, btnDelete_, btnSave_, btnCancel_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* upper = new QHBoxLayout;
  upper->addWidget(pnlEdit_, 2);
  upper->addWidget(LB1_, 3);
  auto* root = new QVBoxLayout(this);
  root->addLayout(upper);
  root->addLayout(buttons);

  // Leaving the machine number with one digit puts "0" in front.
  connect(edtJH_, &QLineEdit::editingFinished, this,
          [this] { edtJH_->setText(qs(padMachineNumber(ss(edtJH_->text())))); });
  connect(cbbType_, &QComboBox::activated, this, [this](int index) { controller_->typeChosen(index); });
  connect(LB1_, &QListWidget::currentRowChanged, this, [this](int row) { controller_->rowSelected(row); });

  controller_->start();
}

QPushButton* RegistrationPage::button(const char* name, const char* caption,
                                      void (RegistrationController::*action)()) {
  auto* b = new QPushButton(qs(caption));
  b->setObjectName(name);
  connect(b, &QPushButton::clicked, this, [this, action] { (controller_.get()->*action)(); });
  return b;
}

RegistrationFields RegistrationPage::fields() const {
  // Combo choices are handed over as indexes, which are -1 when a combo has no selection.
  return {ss(edtJH_->text()), cbbCom_->currentIndex(), cbbType_->currentIndex(), ss(edtIP_->text()),
          cbbUse_->currentIndex()};
}

void RegistrationPage::showFields(const RegistrationFields& f) {
  edtJH_->setText(qs(f.machine));
  cbbCom_->setCurrentIndex(f.port);
  cbbType_->setCurrentIndex(f.type);
  edtIP_->setText(qs(f.address));
  cbbUse_->setCurrentIndex(f.use);
}

void RegistrationPage::showList(const std::vector<std::string>& entries) {
  // Blocking signals keeps clear and addItem from reporting row changes to rowSelected.
  const QSignalBlocker quiet(LB1_);
  LB1_->clear();
  for (const auto& e : entries) LB1_->addItem(qs(e));
}

int RegistrationPage::selectedRow() const { return LB1_->currentRow(); }

void RegistrationPage::selectRow(int row) {
  // The controller is not told of selections it makes itself.
  const QSignalBlocker quiet(LB1_);
  LB1_->setCurrentRow(row);
}

void RegistrationPage::setEditing(bool editing) {
  btnAdd_->setEnabled(!editing);
  btnEdit_->setEnabled(!editing);
  btnDelete_->setEnabled(!editing);
  btnSave_->setEnabled(editing);
  btnCancel_->setEnabled(editing);
  // The panel is disabled while browsing, so its fields can only be changed between edit and save
  // or cancel.
  pnlEdit_->setEnabled(editing);
  // The entry being edited stays the selected one.
  LB1_->setEnabled(!editing);
}

void RegistrationPage::setAddressEnabled(bool enabled) { edtIP_->setEnabled(enabled); }

void RegistrationPage::focusMachine() { edtJH_->setFocus(); }

}  // namespace termtool::ui
