// The registration page: add, edit, delete, save and cancel.
#include <gtest/gtest.h>

#include "fakes/fake_dialogs.h"
#include "termtool/registration_controller.h"
#include "termtool/texts.h"

namespace termtool {
namespace {

using Entries = std::vector<std::string>;

// The view keeps what the controller shows in plain members. Tests set f and selected to act as
// the operator, and read them back to see what was shown.
class FakeRegistrationView : public RegistrationView {
 public:
  RegistrationFields f;
  Entries list;
  int selected = -1;
  bool editing = false;
  bool addressEnabled = false;
  bool machineFocused = false;

  RegistrationFields fields() const override { return f; }
  void showFields(const RegistrationFields& fields) override { f = fields; }
  void showList(const Entries& entries) override { list = entries; }
  int selectedRow() const override { return selected; }
  void selectRow(int row) override { selected = row; }
  void setEditing(bool e) override { editing = e; }
  void setAddressEnabled(bool e) override { addressEnabled = e; }
  void focusMachine() override { machineFocused = true; }
};

class Registration : public ::testing::Test {
 protected:
  // Members are built in declaration order and page is declared last, so list, view and dialogs
  // exist before the controller's constructor gets them.
  Registration() : page(list, choices(), view, dialogs) {}

  static RegistrationChoices choices() {
    // These are the port, type and use choices. The fields hold indexes into these lists: type 3
    // is the IP type and use 1 is "I:Only In".
    return {serialPortChoices(), {"KQ:考勤", "SF:售饭", "MD:MODEM机", "IP:IP机"}, {"A:In_out", "I:Only In", "O:Only out"}};
  }
  // Tests call this instead of start() alone, so the list is filled before the page first shows
  // it.
  void startWith(Entries entries) {
    list.assign(std::move(entries));
    page.start();
  }
  void type(const std::string& machine, int port, int type, const std::string& address, int use) {
    view.f = {machine, port, type, address, use};
  }

  TerminalList list;
  FakeRegistrationView view;
  testing::FakeDialogs dialogs;
  RegistrationController page;
};

// The list is sorted, so the entry given second comes first and is selected. COM3 appears as port
// index 2, so the port index is the COM number minus one. Address entry stays disabled for a KQ
// type.
TEST_F(Registration, StartShowsTheFirstEntry) {
  startWith({"05-COM2-IP:IP机-192.168.0.5-O:Only out-", "01-COM3-KQ:考勤--I:Only In-"});
  EXPECT_EQ(view.list.front(), "01-COM3-KQ:考勤--I:Only In-");
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.f.machine, "01");
  EXPECT_EQ(view.f.port, 2);
  EXPECT_EQ(view.f.type, 0);
  EXPECT_EQ(view.f.use, 1);
  EXPECT_FALSE(view.addressEnabled);
  EXPECT_FALSE(view.editing);

  // Selecting the IP entry, type index 3, loads its address and enables the address field.
  view.selected = 1;
  page.rowSelected(1);
  EXPECT_EQ(view.f.address, "192.168.0.5");
  EXPECT_EQ(view.f.type, 3);
  EXPECT_TRUE(view.addressEnabled);
}

TEST_F(Registration, AddBuildsTheEntryAndKeepsTheListSorted) {
  startWith({"03-COM1-KQ:考勤--A:In_out-"});
  page.add();
  EXPECT_TRUE(view.editing);
  EXPECT_TRUE(view.machineFocused);
  EXPECT_EQ(view.f.machine, "");
  EXPECT_EQ(view.f.port, 0);

  // The controller pads "5" to "05", turns port index 1 into COM2 and use 0 into A:In_out, and
  // keeps the address because the type is IP. The new entry sorts after "03", so row 1 is
  // selected.
  type("5", 1, 3, "192.168.0.9", 0);
  page.save();
  EXPECT_EQ(list.entries(), (Entries{"03-COM1-KQ:考勤--A:In_out-", "05-COM2-IP:IP机-192.168.0.9-A:In_out-"}));
  EXPECT_EQ(view.list, list.entries());
  EXPECT_EQ(view.selected, 1);
  EXPECT_FALSE(view.editing);
}

// Types 0 and 1 drop a typed address, and use -1 leaves the use field empty. For example, type 0
// gives "07-COM1-KQ:考勤---", whose address and use fields are both empty.
TEST_F(Registration, AddressIsKeptOnlyForModemAndNetworkTypes) {
  startWith({});
  struct Case {
    int type;
    const char* expected;
  } cases[] = {{0, "07-COM1-KQ:考勤---"},
               {1, "07-COM1-SF:售饭---"},
               {2, "07-COM1-MD:MODEM机-075512345678--"},
               {3, "07-COM1-IP:IP机-127.0.7.1--"}};
  for (const auto& c : cases) {
    page.add();
    type("07", 0, c.type, c.type == 3 ? "127.0.7.1" : "075512345678", -1);
    page.save();
    EXPECT_NE(std::find(list.entries().begin(), list.entries().end(), c.expected), list.entries().end())
        << c.expected;
  }
}

// A machine number of only spaces counts as empty. The save is refused and the page stays in
// editing.
TEST_F(Registration, SaveRefusesAMissingMachineNumberAndKeepsEditing) {
  startWith({});
  page.add();
  type("  ", 0, 0, "", 0);
  page.save();
  EXPECT_EQ(dialogs.shown, (Entries{"警告: 机号不能为空!"}));
  EXPECT_TRUE(view.editing);
  EXPECT_TRUE(list.entries().empty());
}

// Each bad address brings exactly one warning for its type and keeps editing. A ';' would split
// the JH list and a '-' would split the entry fields.
TEST_F(Registration, SaveRefusesAddressesThatWouldCorruptTheList) {
  startWith({});
  struct Case {
    int type;
    const char* address;
    const char* message;
  } cases[] = {{3, "192.168.0", texts::kBadIpAddress},
               {3, "1.2.3.4;05-COM1", texts::kBadIpAddress},
               {2, "0755-1234", texts::kBadPhoneNumber},
               {2, "12;34", texts::kBadPhoneNumber},
               {2, "\"1234", texts::kBadPhoneNumber}};
  for (const auto& c : cases) {
    // The dialog record is cleared per case so each expectation sees only that case's warning.
    dialogs.shown.clear();
    page.add();
    type("01", 0, c.type, c.address, 0);
    page.save();
    EXPECT_EQ(dialogs.shown, Entries{std::string("警告: ") + c.message}) << c.address;
    EXPECT_TRUE(view.editing);
  }
  EXPECT_TRUE(list.entries().empty());
  // A blocked address on a type without address is never stored, so never checked.
  type("01", 0, 0, "x;y-z", 0);
  page.save();
  EXPECT_EQ(list.entries(), Entries{"01-COM1-KQ:考勤--A:In_out-"});
}

// Edit replaces the selected entry and sorts again. "01" becomes "09" on port index 4 (COM5),
// moves after "02", and the selection follows it to row 1.
TEST_F(Registration, EditReplacesTheSelectedEntry) {
  startWith({"01-COM1-KQ:考勤--A:In_out-", "02-COM1-KQ:考勤--A:In_out-"});
  view.selected = 0;
  page.rowSelected(0);
  page.edit();
  EXPECT_TRUE(view.editing);
  EXPECT_EQ(view.f.machine, "01");
  view.f.machine = "9";
  view.f.port = 4;
  page.save();
  EXPECT_EQ(list.entries(), (Entries{"02-COM1-KQ:考勤--A:In_out-", "09-COM5-KQ:考勤--A:In_out-"}));
  EXPECT_EQ(view.selected, 1);
}

// edit needs a selected row and a non-empty machine field, while remove needs a selected row. Each
// refusal shows its own warning and does not start editing.
TEST_F(Registration, EditAndDeleteNeedASelectedTerminal) {
  startWith({"01-COM1-KQ:考勤--A:In_out-"});
  view.selected = -1;
  page.edit();
  page.remove();
  view.selected = 0;
  view.f.machine = "";
  page.edit();
  EXPECT_EQ(dialogs.shown, (Entries{"警告: 请选择待修改机器！", "警告: 请选择要删除机器！", "警告: 请选择待修改机器！"}));
  EXPECT_FALSE(view.editing);
}

// The question is the delete caption, then the selected machine number, then the ask suffix.
// Answering no keeps both entries. Answering yes removes the entry, refreshes the list and clears
// the fields.
TEST_F(Registration, DeleteAsksWithTheMachineNumber) {
  startWith({"01-COM1-KQ:考勤--A:In_out-", "02-COM1-KQ:考勤--A:In_out-"});
  view.selected = 1;
  page.rowSelected(1);
  dialogs.answer = false;
  page.remove();
  EXPECT_EQ(list.entries().size(), 2u);
  dialogs.answer = true;
  page.remove();
  EXPECT_EQ(dialogs.shown, (Entries{"确认: 删除(&C)02 ? ", "确认: 删除(&C)02 ? "}));
  EXPECT_EQ(list.entries(), Entries{"01-COM1-KQ:考勤--A:In_out-"});
  EXPECT_EQ(view.list, list.entries());
  EXPECT_EQ(view.f.machine, "");
}

// Cancel stores nothing and clears only the machine and address fields.
TEST_F(Registration, CancelLeavesTheListAndClearsMachineAndAddress) {
  startWith({"04-COM1-IP:IP机-192.168.0.4-A:In_out-"});
  page.add();
  type("08", 1, 3, "192.168.0.8", 0);
  page.cancel();
  EXPECT_FALSE(view.editing);
  EXPECT_EQ(view.f.machine, "");
  EXPECT_EQ(view.f.address, "");
  EXPECT_EQ(list.entries().size(), 1u);
}

// Only types 2 and 3, modem and IP, enable the address field.
TEST_F(Registration, ChoosingATypeEnablesTheAddressForModemAndNetwork) {
  startWith({});
  for (int type : {0, 1, 2, 3}) {
    page.typeChosen(type);
    EXPECT_EQ(view.addressEnabled, type >= 2) << type;
  }
}

}  // namespace
}  // namespace termtool
