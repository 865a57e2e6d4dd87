// The page "考勤机登记": the terminal list LB1 and the fields of one entry.
#pragma once

#include <QWidget>
#include <memory>

#include "termtool/registration_controller.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace termtool::ui {

// Implements RegistrationView through the widgets below and owns its RegistrationController.
class RegistrationPage : public QWidget, public RegistrationView {
 public:
  RegistrationPage(TerminalList& list, RegistrationChoices choices, Dialogs& dialogs, QWidget* parent = nullptr);

  // Valid only while the page exists, since the page owns the controller.
  RegistrationController& controller() { return *controller_; }

  RegistrationFields fields() const override;
  void showFields(const RegistrationFields& fields) override;
  void showList(const std::vector<std::string>& entries) override;
  int selectedRow() const override;
  void selectRow(int row) override;
  void setEditing(bool editing) override;
  void setAddressEnabled(bool enabled) override;
  void focusMachine() override;

 private:
  // action is a pointer to a RegistrationController member that takes no argument.
  QPushButton* button(const char* name, const char* caption, void (RegistrationController::*action)());

  QWidget* pnlEdit_;
  QLineEdit* edtJH_;
  QComboBox* cbbCom_;
  QComboBox* cbbType_;
  QLineEdit* edtIP_;
  QComboBox* cbbUse_;
  QListWidget* LB1_;
  QPushButton* btnAdd_;
  QPushButton* btnEdit_;
  QPushButton* btnDelete_;
  QPushButton* btnSave_;
  QPushButton* btnCancel_;
  // Declared last, so it is destroyed before the other members and before QWidget's destructor
  // deletes the child widgets.
  std::unique_ptr<RegistrationController> controller_;
};

}  // namespace termtool::ui
