// The five collections: order, index errors, their own enumerators, and the
// find/remove helpers of the enrolment collections.
#include <gtest/gtest.h>

#include "automation/automation_error.h"
#include "machine/class_factory.h"

using namespace velmora::machine;
using velmora::automation::AutomationError;
using velmora::automation::IEnumVariant;
using velmora::automation::Variant;

namespace {

// Typed fixture: SetUp fills each collection type with three items from Add. It keeps them in
// added_ so that tests can compare object identities against Item and the enumerator.
template <typename Collection>
class EveryCollection : public testing::Test {
 protected:
  using Item = typename Collection::ItemType;

  void SetUp() override {
    collection_ = createInstance<Collection>();
    ASSERT_NE(collection_, nullptr);
    for (int i = 0; i < 3; ++i) added_.push_back(collection_->Add());
  }

  // Turns the Variants handed out by Next back into item pointers, so they can be compared with
  // added_.
  static std::vector<std::shared_ptr<Item>> itemsOf(const std::vector<Variant>& variants) {
    std::vector<std::shared_ptr<Item>> items;
    for (const Variant& v : variants) items.push_back(v.object<Item>());
    return items;
  }

  std::shared_ptr<Collection> collection_;
  std::vector<std::shared_ptr<typename Collection::ItemType>> added_;
};

using CollectionTypes = testing::Types<IStafItems, IStafNoItems, IMsgItems, IFPItems, IFPDataItems>;
TYPED_TEST_SUITE(EveryCollection, CollectionTypes);

TYPED_TEST(EveryCollection, KeepsItemsInInsertionOrder) {
  auto& c = *this->collection_;
  ASSERT_EQ(c.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Item(i), this->added_[static_cast<std::size_t>(i)]);
  // Removing index 1 shifts later items down, so index 1 then holds the item added third.
  c.Remove(1);
  ASSERT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Item(0), this->added_[0]);
  EXPECT_EQ(c.Item(1), this->added_[2]);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TYPED_TEST(EveryCollection, RefusesIndexesOutOfRange) {
  auto& c = *this->collection_;
  // The values are -1 below the range, 3 just past the last of the three items, and 1000 far
  // beyond. Every refused call must leave Count at 3.
  for (int index : {-1, 3, 1000}) {
    EXPECT_THROW(c.Item(index), AutomationError) << index;
    EXPECT_THROW(c.Remove(index), AutomationError) << index;
  }
  EXPECT_EQ(c.Count(), 3);
}

TYPED_TEST(EveryCollection, IsItsOwnEnumerator) {
  auto& c = *this->collection_;
  // NewEnum hands back the collection itself. Next, Skip and Reset therefore move a cursor that
  // belongs to the collection object.
  EXPECT_EQ(c.NewEnum().get(), static_cast<IEnumVariant*>(&c));

  std::vector<Variant> got;
  std::uint32_t fetched = 99;
  // fetched starts at 99, so a count that Next failed to write would show. Next answers true only
  // when it handed out as many items as asked.
  EXPECT_TRUE(c.Next(2, got, &fetched));
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(this->itemsOf(got), (std::vector{this->added_[0], this->added_[1]}));

  // Asked for more than remain: hands out the rest and answers false,
  // whether or not the caller asks for the count.
  EXPECT_FALSE(c.Next(5, got, &fetched));
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(this->itemsOf(got), (std::vector{this->added_[2]}));
  // At the end, Next empties got and answers false even when no count pointer is given.
  EXPECT_FALSE(c.Next(5, got));
  EXPECT_TRUE(got.empty());

  // Reset returns to the first item, and Skip(2) then leaves only the third. Skipping past the end
  // leaves nothing, so Next answers false.
  c.Reset();
  c.Skip(2);
  EXPECT_TRUE(c.Next(1, got));
  EXPECT_EQ(this->itemsOf(got), (std::vector{this->added_[2]}));
  c.Skip(10);
  EXPECT_FALSE(c.Next(1, got));
}

TYPED_TEST(EveryCollection, ClonesStartAtTheFirstItemAndKeepTheItemsAlive) {
  auto& c = *this->collection_;
  std::vector<Variant> got;
  c.Next(2, got);
  std::shared_ptr<IEnumVariant> clone = c.Clone();
  this->collection_.reset();  // the clone holds on to the collection

  // All three items come back, so the clone's cursor starts at the beginning, not where the
  // original stopped after its two fetches.
  EXPECT_TRUE(clone->Next(3, got));
  EXPECT_EQ(this->itemsOf(got), this->added_);
  // A clone of a clone also starts again at the first item.
  auto second = clone->Clone();
  EXPECT_TRUE(second->Next(1, got));
  EXPECT_EQ(this->itemsOf(got), (std::vector{this->added_[0]}));
}

// Enrolment collections: the first match from the start.
std::shared_ptr<IFPItems> fpItems(std::initializer_list<std::pair<int, int>> stafAndFinger) {
  // Adds one item per pair, in the listed order, setting its staf id and finger number.
  auto items = createInstance<IFPItems>();
  for (auto [staf, finger] : stafAndFinger) {
    auto item = items->Add();
    item->setStafId(staf);
    item->setFingerNo(finger);
  }
  return items;
}

TEST(FPItems, FindAndRemoveByFingerNoTakeTheFirstAdded) {
  // Finger 5 is on staf 1 and staf 3, so each find or remove takes the earliest remaining one. A
  // third remove finds nothing and answers false, and only staf 2 is left.
  auto items = fpItems({{1, 5}, {2, 7}, {3, 5}});
  EXPECT_EQ(items->FindByFingerNo(5)->StafId(), 1);
  EXPECT_TRUE(items->RemoveByFingerNo(5));
  EXPECT_EQ(items->FindByFingerNo(5)->StafId(), 3);
  EXPECT_TRUE(items->RemoveByFingerNo(5));
  EXPECT_FALSE(items->RemoveByFingerNo(5));
  EXPECT_EQ(items->FindByFingerNo(5), nullptr);
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Item(0)->StafId(), 2);
}

TEST(FPItems, FindAndRemoveByStafId) {
  // Staf 4 owns fingers 1 and 3. Removing by staf id drops only the first item, after which the
  // find reaches finger 3.
  auto items = fpItems({{4, 1}, {9, 2}, {4, 3}});
  EXPECT_EQ(items->FindByStafId(4)->FingerNo(), 1);
  EXPECT_EQ(items->FindByStafId(8), nullptr);
  EXPECT_FALSE(items->RemoveByStafId(8));
  EXPECT_TRUE(items->RemoveByStafId(4));
  EXPECT_EQ(items->FindByStafId(4)->FingerNo(), 3);
  EXPECT_EQ(items->Count(), 2);
}

TEST(FPDataItems, FindAndRemoveByFPNo) {
  auto data = createInstance<IFPDataItems>();
  // Items 0 and 2 share FPNo 0, and only item 2 gets FPCheck 42. Seeing 42 after one removal shows
  // that the first match was the one removed.
  for (std::int8_t no : {0, 10, 0}) data->Add()->setFPNo(no);
  data->Item(2)->setFPCheck(42);
  EXPECT_EQ(data->FindByFPNo(0), data->Item(0));
  EXPECT_EQ(data->FindByFPNo(3), nullptr);
  EXPECT_TRUE(data->RemoveByFPNo(0));
  EXPECT_EQ(data->FindByFPNo(0)->FPCheck(), 42);
  EXPECT_FALSE(data->RemoveByFPNo(3));
  EXPECT_EQ(data->Count(), 2);
}

TEST(FPItem, AlwaysHasAnEnrolmentCollection) {
  auto item = createInstance<IFPItem>();
  // FPS starts as an empty collection, and setFPS replaces it with the collection given. Passing
  // null gives a fresh empty collection, distinct from the one set before.
  auto own = item->FPS();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Count(), 0);

  auto other = createInstance<IFPDataItems>();
  other->Add();
  item->setFPS(other);
  EXPECT_EQ(item->FPS(), other);

  item->setFPS(nullptr);  // nothing: a new, empty collection, never null
  ASSERT_NE(item->FPS(), nullptr);
  EXPECT_NE(item->FPS(), other);
  EXPECT_EQ(item->FPS()->Count(), 0);
}

TEST(FPItem, NewItemsHaveTheirOwnCollections) {
  auto items = createInstance<IFPItems>();
  auto a = items->Add();
  auto b = items->Add();
  // Adding an enrolment to one item leaves the other's count at 0, so Add must give each item a
  // distinct FPS collection.
  a->FPS()->Add();
  EXPECT_EQ(b->FPS()->Count(), 0);
}

}  // namespace
