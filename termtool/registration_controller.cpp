/*
 * Runs the registration page by mapping the view's index-based fields to and from the dash-joined
 * entry text kept in a TerminalList. The controller is either idle or editing: add and edit enter
 * editing, and save and cancel leave it. save writes the entry through the list, refills the list
 * view and reselects the row that the sorted list reports. Choices are looked up by text when an
 * entry is shown and by index when it is saved. Unknown texts therefore become -1, and
 * out-of-range indexes become empty text.
 */
#include "termtool/registration_controller.h"

#include <algorithm>

#include "termtool/current_terminal.h"
#include "termtool/terminal_entry.h"
#include "termtool/texts.h"

namespace termtool {

namespace {

int indexOf(const std::vector<std::string>& items, const std::string& text) {
  const auto it = std::find(items.begin(), items.end(), text);
  // Text that is not a choice gives -1, the view's "nothing chosen".
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string itemAt(const std::vector<std::string>& items, int index) {
  // An index out of range, -1 included, gives an empty text.
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : "";
}

}  // namespace

std::vector<std::string> serialPortChoices() { return {"COM1", "COM2", "COM3", "COM4", "COM5"}; }

RegistrationController::RegistrationController(TerminalList& list, RegistrationChoices choices,
                                               RegistrationView& view, Dialogs& dialogs)
    : list_(list), choices_(std::move(choices)), view_(view), dialogs_(dialogs) {}

void RegistrationController::start() {
  toIdle();
  // An empty list selects nothing (-1), and no fields are shown.
  refill(list_.entries().empty() ? -1 : 0);
  if (!list_.entries().empty()) rowSelected(0);
}

RegistrationFields RegistrationController::fieldsOf(const std::string& entry) const {
  const EntryTexts t = splitEntry(entry);
  return {t.machine, indexOf(choices_.ports, t.port), indexOf(choices_.types, t.type), t.address,
          indexOf(choices_.uses, t.use)};
}

void RegistrationController::rowSelected(int row) {
  if (row < 0 || row >= static_cast<int>(list_.entries().size())) return;
  const RegistrationFields fields = fieldsOf(list_.entries()[static_cast<std::size_t>(row)]);
  view_.showFields(fields);
  // The address field follows the shown type, e.g. an entry of the third type enables it.
  view_.setAddressEnabled(typeHasAddress(fields.type));
}

void RegistrationController::typeChosen(int type) { view_.setAddressEnabled(typeHasAddress(type)); }

void RegistrationController::add() {
  beginEditing(Mode::Adding);
  view_.showFields({"", 0, 0, "", 0});
  view_.setAddressEnabled(typeHasAddress(0));
  view_.focusMachine();
}

void RegistrationController::edit() {
  // Editing needs a selected row whose machine field is not empty.
  if (view_.selectedRow() < 0 || view_.fields().machine.empty()) {
    dialogs_.warn(texts::kSelectTerminalToEdit);
    return;
  }
  beginEditing(Mode::Editing);
  view_.focusMachine();
}

void RegistrationController::beginEditing(Mode mode) {
  mode_ = mode;
  view_.setEditing(true);
}

void RegistrationController::save() {
  RegistrationFields f = view_.fields();
  if (trimmed(f.machine).empty()) {
    dialogs_.warn(texts::kMachineNumberEmpty);
    view_.focusMachine();
    return;
  }
  const bool hasAddress = typeHasAddress(f.type);
  if (hasAddress) {
    // Only type index 3 is checked as a dotted IPv4 address; index 2 gets the telephone-number
    // check.
    if (auto problem = addressProblem(trimmed(f.address), f.type == 3)) {
      dialogs_.warn(*problem);
      return;
    }
  }
  // The machine number is trimmed and padded, and the address is dropped for types without one, so
  // an address in a disabled field is never stored.
  const std::string entry = joinEntry({padMachineNumber(trimmed(f.machine)), itemAt(choices_.ports, f.port),
                                       itemAt(choices_.types, f.type), hasAddress ? trimmed(f.address) : "",
                                       trimmed(itemAt(choices_.uses, f.use))});
  int row;
  // With no selected row, an edit is saved as a new entry; either way the row index comes back
  // from the list after sorting.
  if (mode_ == Mode::Editing && view_.selectedRow() >= 0) {
    row = list_.replace(view_.selectedRow(), entry);
  } else {
    row = list_.add(entry);
  }
  toIdle();
  refill(row);
  rowSelected(row);
}

void RegistrationController::cancel() {
  toIdle();
  // Cancel clears only the machine and address texts and keeps the chosen port, type and use.
  RegistrationFields f = view_.fields();
  f.machine.clear();
  f.address.clear();
  view_.showFields(f);
}

void RegistrationController::remove() {
  const int row = view_.selectedRow();
  const std::string machine = view_.fields().machine;
  if (row < 0 || machine.empty()) {
    dialogs_.warn(texts::kSelectTerminalToDelete);
    return;
  }
  if (!dialogs_.confirm(std::string(texts::kDelete) + machine + texts::kAskSuffix)) return;
  list_.remove(row);
  // After a deletion nothing is selected and the fields show no choice.
  refill(-1);
  view_.showFields({"", -1, -1, "", -1});
}

void RegistrationController::toIdle() {
  mode_ = Mode::Idle;
  view_.setEditing(false);
}

void RegistrationController::refill(int select) {
  view_.showList(list_.entries());
  view_.selectRow(select);
}

}  // namespace termtool
