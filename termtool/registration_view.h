// What the registration page shows, as its controller sees it.
#pragma once

#include <string>
#include <vector>

namespace termtool {

// The edit fields; choices by index (-1: nothing chosen).
struct RegistrationFields {
  std::string machine;
  int port = 0;
  int type = 0;
  std::string address;
  int use = 0;
};

class RegistrationView {
 public:
  virtual ~RegistrationView() = default;
  virtual RegistrationFields fields() const = 0;
  virtual void showFields(const RegistrationFields& fields) = 0;
  virtual void showList(const std::vector<std::string>& entries) = 0;
  virtual int selectedRow() const = 0;  // -1: none
  virtual void selectRow(int row) = 0;
  // Editing: add, edit and delete disabled; save, cancel and the edit panel
  // enabled. Idle: the other way round.
  virtual void setEditing(bool editing) = 0;
  virtual void setAddressEnabled(bool enabled) = 0;
  virtual void focusMachine() = 0;
};

}  // namespace termtool
