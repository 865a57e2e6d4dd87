// The registration page: adding, editing and deleting terminal entries.
// Changes stay in memory until the program closes.
#pragma once

#include <string>
#include <vector>

#include "termtool/dialogs.h"
#include "termtool/registration_view.h"
#include "termtool/terminal_list.h"

namespace termtool {

struct RegistrationChoices {
  std::vector<std::string> ports;  // "COM1" ... "COM5"
  std::vector<std::string> types;  // KQ, SF, MD, IP
  std::vector<std::string> uses;
};

// "COM1" ... "COM5".
std::vector<std::string> serialPortChoices();

class RegistrationController {
 public:
  RegistrationController(TerminalList& list, RegistrationChoices choices, RegistrationView& view, Dialogs& dialogs);

  const RegistrationChoices& choices() const { return choices_; }

  // Fills the list and selects its first entry.
  void start();
  void rowSelected(int row);
  void typeChosen(int type);
  void add();
  void edit();
  void remove();
  void save();
  void cancel();

  // The address field is used by the third and fourth type (modem, network).
  static bool typeHasAddress(int type) { return type == 2 || type == 3; }

 private:
  enum class Mode { Idle, Adding, Editing };

  void beginEditing(Mode mode);
  void toIdle();
  void refill(int select);
  RegistrationFields fieldsOf(const std::string& entry) const;

  TerminalList& list_;
  RegistrationChoices choices_;
  RegistrationView& view_;
  Dialogs& dialogs_;
  Mode mode_ = Mode::Idle;
};

}  // namespace termtool
