// The terminal collection as a list: Add and its sorted order, the finds,
// renumbering (which keeps the list sorted), removal by ID, index errors,
// enumeration, and the connection checks of LoadFromDB.
#include <gtest/gtest.h>

#include "installed_test_driver.h"
#include "machines/class_factory.h"
#include "machines/macs_error.h"

using namespace velmora::machines;
using velmora::automation::AutomationError;
using velmora::machine::MacType;

namespace {

// Add takes a MacType while items report plain numbers, so both models are cast once here.
constexpr auto kTest = static_cast<MacType>(kTestModel);
constexpr auto kUnknown = static_cast<MacType>(kUnknownModel);

class OvkMachinesTest : public testing::Test {
 protected:
  // Collects the machine numbers in index order, so the list's order can be compared in one
  // expectation.
  std::vector<std::int32_t> order() {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 0; i < machines_->Count(); ++i) numbers.push_back(machines_->Item(i)->MachineNo());
    return numbers;
  }

  void addAll(std::initializer_list<std::int32_t> numbers) {
    // An ASSERT that fails inside this helper only ends the helper; the failure is recorded and
    // the test goes on.
    for (std::int32_t n : numbers) ASSERT_NE(machines_->Add(n, 1, kTest), nullptr) << n;
  }

  InstalledTestDriver installed_;
  std::shared_ptr<IOvkMachines> machines_ = createInstance<IOvkMachines>();
};

TEST_F(OvkMachinesTest, AddKeepsTheListSortedAndRefusesTakenNumbers) {
  addAll({5, 2, 9});
  // The items were added as 5, 2, 9 but are stored sorted, so 9 sits at index 2 and an absent
  // number gives -1.
  EXPECT_EQ(order(), (std::vector<std::int32_t>{2, 5, 9}));
  EXPECT_EQ(machines_->IndexOf(9), 2);
  EXPECT_EQ(machines_->IndexOf(4), -1);

  // A taken number returns null with msetMACNOEXIST and leaves the count at 3.
  EXPECT_EQ(machines_->Add(5, 3, kTest), nullptr);
  EXPECT_EQ(machines_->LastError(), msetMACNOEXIST);
  EXPECT_EQ(machines_->LastErrorStr(), "机号已存在");
  EXPECT_EQ(machines_->Count(), 3);

  const auto item = machines_->Item(1);
  // Item 1 is machine 5. The second argument of Add became its port, and its driver got the
  // machine number.
  EXPECT_EQ(item->ComNo(), 1);
  ASSERT_NE(item->Machine(), nullptr);
  EXPECT_EQ(item->Machine()->MachineNo(), 5);
}

TEST_F(OvkMachinesTest, AddOfAModelWithoutADriverStillAddsTheItem) {
  const auto item = machines_->Add(3, 2, kUnknown);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(machines_->Count(), 1);
  EXPECT_EQ(item->Machine(), nullptr);
  EXPECT_EQ(item->LastError(), msetCLASSNOTSUPPORT);
  EXPECT_EQ(item->MacType(), kUnknownModel);
  EXPECT_EQ(item->ComNo(), 2);
  // The unknown model is still added, without a driver. Asking the collection about that model
  // sets the collection's own LastError as well.
  EXPECT_FALSE(machines_->ClassIsSupport(kUnknownModel));
  EXPECT_EQ(machines_->LastError(), msetCLASSNOTSUPPORT);
}

TEST_F(OvkMachinesTest, FindMachineReportsWhatItFound) {
  addAll({4});
  // A hit returns the stored item itself and sets the collection's no-error text. A miss returns
  // null with msetMACNONOTEXIST.
  EXPECT_EQ(machines_->FindMachine(4), machines_->Item(0));
  EXPECT_EQ(machines_->LastErrorStr(), "无错");
  EXPECT_EQ(machines_->FindMachine(6), nullptr);
  EXPECT_EQ(machines_->LastError(), msetMACNONOTEXIST);
  EXPECT_EQ(machines_->LastErrorStr(), "机号不存在");
}

TEST_F(OvkMachinesTest, RenumberingKeepsTheListSorted) {
  addAll({2, 5, 9});
  // Renumbering needs an existing old number and a free new one: 3 is not in the list, and 9 is
  // taken.
  EXPECT_FALSE(machines_->SetMachineNo(3, 4));
  EXPECT_EQ(machines_->LastError(), msetMACNONOTEXIST);
  EXPECT_FALSE(machines_->SetMachineNo(2, 9));
  EXPECT_EQ(machines_->LastError(), msetMACNOEXIST);

  const auto moved = machines_->Item(0);
  // Renumbering 2 to 7 moves the same item object to the middle of the list, and its driver
  // follows.
  ASSERT_TRUE(machines_->SetMachineNo(2, 7));
  EXPECT_EQ(machines_->LastError(), 2000);
  EXPECT_EQ(order(), (std::vector<std::int32_t>{5, 7, 9}));
  EXPECT_EQ(machines_->FindMachine(7), moved);
  EXPECT_EQ(moved->Machine()->MachineNo(), 7);

  machines_->Item(0)->setMachineNo(12);  // renumbered through the item itself
  // Renumbering through the item also re-sorts the list, so 12 moves to the end. A later Add of 10
  // lands between 9 and 12, and an Add of 12 is refused.
  EXPECT_EQ(order(), (std::vector<std::int32_t>{7, 9, 12}));
  EXPECT_EQ(machines_->IndexOf(12), 2);
  ASSERT_NE(machines_->Add(10, 1, kTest), nullptr);
  EXPECT_EQ(order(), (std::vector<std::int32_t>{7, 9, 10, 12}));
  EXPECT_EQ(machines_->Add(12, 1, kTest), nullptr);
}

TEST_F(OvkMachinesTest, FindsAndRemovesByDatabaseId) {
  addAll({1, 2, 3});
  // Two items share ID 20. FindByID returns the first from the start of the list, and RemoveByID
  // removes only that one, machine 2, leaving machine 3 with ID 20.
  machines_->Item(0)->setID(30);
  machines_->Item(1)->setID(20);
  machines_->Item(2)->setID(20);
  machines_->FindMachine(8);  // leaves 3005
  EXPECT_EQ(machines_->FindByID(20), machines_->Item(1));  // the first from the start
  EXPECT_EQ(machines_->FindByID(99), nullptr);
  EXPECT_TRUE(machines_->RemoveByID(20));
  EXPECT_EQ(order(), (std::vector<std::int32_t>{1, 3}));
  // The miss returns false. The code checked next is the one FindMachine(8) left earlier.
  EXPECT_FALSE(machines_->RemoveByID(99));
  EXPECT_EQ(machines_->LastError(), msetMACNONOTEXIST);  // not touched
}

TEST_F(OvkMachinesTest, IndexesOutsideTheListAreAutomationErrors) {
  addAll({1, 2});
  // With two items the valid indexes are 0 and 1, so -1 and 2 lie just outside; both Item and
  // Remove throw for them.
  for (std::int32_t index : {-1, 2}) {
    EXPECT_THROW(machines_->Item(index), AutomationError) << index;
    EXPECT_THROW(machines_->Remove(index), AutomationError) << index;
  }
  machines_->Remove(0);
  EXPECT_EQ(order(), (std::vector<std::int32_t>{2}));
  machines_->Clear();
  EXPECT_EQ(machines_->Count(), 0);
}

TEST_F(OvkMachinesTest, IsItsOwnEnumeratorInMachineNumberOrder) {
  addAll({3, 1, 2});
  // NewEnum hands back the collection itself. The clone is taken before any Next.
  EXPECT_EQ(machines_->NewEnum(), machines_);
  const auto clone = machines_->Clone();
  std::vector<velmora::automation::Variant> handed;
  std::uint32_t fetched = 0;
  // Asking for 5 with only 3 left returns false but still hands over all 3, in machine number
  // order even though they were added as 3, 1, 2.
  EXPECT_FALSE(machines_->Next(5, handed, &fetched));
  ASSERT_EQ(fetched, 3u);
  EXPECT_EQ(handed[0].object<IMacItem>()->MachineNo(), 1);
  EXPECT_EQ(handed[2].object<IMacItem>()->MachineNo(), 3);
  // The clone keeps its own position: after the original is used up, the clone still starts at
  // machine 1.
  EXPECT_TRUE(clone->Next(1, handed));
  EXPECT_EQ(handed[0].object<IMacItem>()->MachineNo(), 1);
}

TEST_F(OvkMachinesTest, LoadFromDBNeedsAConnectedConnection) {
  // With neither an argument nor a stored connection the call fails with kNoConnectionSet; a
  // closed connection gives kNotConnected.
  EXPECT_FALSE(machines_->LoadFromDB(nullptr));
  EXPECT_EQ(machines_->LastError(), kNoConnectionSet);
  EXPECT_EQ(machines_->LastErrorStr(), "数据库对象尚未设置");

  const auto closed = velmora::db::newDBConnection();
  EXPECT_FALSE(machines_->LoadFromDB(closed));
  EXPECT_EQ(machines_->LastError(), kNotConnected);
  EXPECT_EQ(machines_->LastErrorStr(), "未连接数据库");

  machines_->setDBConn(closed);
  // Once a connection is stored, a null argument uses it, so the answer becomes kNotConnected.
  EXPECT_FALSE(machines_->LoadFromDB(nullptr));
  EXPECT_EQ(machines_->LastError(), kNotConnected);
}

TEST_F(OvkMachinesTest, LoadFromDBNeverFallsBackToAnOlderConnection) {
  // An in-memory SQLite database serves as the first, connected source.
  const auto older = velmora::db::newDBConnection();
  older->Open("sqlite::memory:");
  ASSERT_TRUE(machines_->LoadFromDB(older));
  addAll({4});

  // The unopened new connection is refused without trying the older one. The item added after the
  // first load is still the only one, and the older connection stays stored.
  EXPECT_FALSE(machines_->LoadFromDB(velmora::db::newDBConnection()));
  EXPECT_EQ(machines_->LastError(), kNotConnected);
  EXPECT_EQ(machines_->Count(), 1);  // nothing was read from the older one
  EXPECT_EQ(machines_->DBConn(), older);
}

}  // namespace
