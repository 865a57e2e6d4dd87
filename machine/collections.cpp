// The five collection classes.
#include "machine/collections.h"

#include "machine/item_collection.h"
#include "machine/machine_objects.h"

namespace velmora::machine {
namespace {

using StafItems = ItemCollection<IStafItems, newStafItem>;
using StafNoItems = ItemCollection<IStafNoItems, newStafNoItem>;
using MsgItems = ItemCollection<IMsgItems, newMsgItem>;

// Adds lookups by StafId and FingerNo on top of the shared collection. Each scans from the first
// item and acts on the first match only. Example: with StafIds 5, 7, 5, RemoveByStafId(5) erases
// index 0 and returns true, leaving 7, 5; a second call erases the other 5.
class FPItems final : public ItemCollection<IFPItems, newFPItem> {
 public:
  FPItems() : ItemCollection("Machine.FPItems") {}

  std::shared_ptr<IFPItem> FindByStafId(std::int32_t stafId) const override {
    return findBy(&IFPItem::StafId, stafId);
  }
  bool RemoveByStafId(std::int32_t stafId) override { return removeBy(&IFPItem::StafId, stafId); }
  std::shared_ptr<IFPItem> FindByFingerNo(std::int32_t fingerNo) const override {
    return findBy(&IFPItem::FingerNo, fingerNo);
  }
  bool RemoveByFingerNo(std::int32_t fingerNo) override { return removeBy(&IFPItem::FingerNo, fingerNo); }
};

class FPDataItems final : public ItemCollection<IFPDataItems, newFPDataItem> {
 public:
  FPDataItems() : ItemCollection("Machine.FPDataItems") {}

  // The key is std::int8_t because findBy deduces one Value type from both the accessor's return
  // type and the argument, so they must match exactly.
  std::shared_ptr<IFPDataItem> FindByFPNo(std::int8_t fpNo) const override {
    return findBy(&IFPDataItem::FPNo, fpNo);
  }
  bool RemoveByFPNo(std::int8_t fpNo) override { return removeBy(&IFPDataItem::FPNo, fpNo); }
};

}  // namespace

// These three use ItemCollection directly and pass their ProgID here; it appears in the
// out-of-range error message. FPItems and FPDataItems pass their own in their constructors.
std::shared_ptr<IStafItems> newStafItems() { return std::make_shared<StafItems>("Machine.StafItems"); }
std::shared_ptr<IStafNoItems> newStafNoItems() {
  return std::make_shared<StafNoItems>("Machine.StafNoItems");
}
std::shared_ptr<IMsgItems> newMsgItems() { return std::make_shared<MsgItems>("Machine.MsgItems"); }
// make_shared is required: NewEnum and Clone call shared_from_this, which needs the collection
// already owned by a shared_ptr.
std::shared_ptr<IFPItems> newFPItems() { return std::make_shared<FPItems>(); }
std::shared_ptr<IFPDataItems> newFPDataItems() { return std::make_shared<FPDataItems>(); }

}  // namespace velmora::machine
