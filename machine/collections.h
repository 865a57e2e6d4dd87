// The item collections: zero-based, in insertion order, owning their
// items, and each its own variant enumerator with one position that starts
// at the first item (NewEnum hands out the collection itself; Reset goes
// back to the first item).
//
// Item and Remove with an index outside 0 to Count-1 fail with an
// automation error and change nothing. Find operations answer null and
// remove-by-key operations false when nothing matches.
#pragma once

#include <cstdint>
#include <memory>

#include "automation/enum_variant.h"
#include "machine/items.h"
#include "machine/machine_api.h"

namespace velmora::machine {

template <typename ItemInterface>
class VELMORA_MACHINE_API ICollection : public automation::IEnumVariant {
 public:
  using ItemType = ItemInterface;

  ~ICollection() override;
  virtual std::shared_ptr<automation::IEnumVariant> NewEnum() = 0;
  virtual std::shared_ptr<ItemInterface> Item(std::int32_t index) const = 0;
  // Creates a new item, appends it and returns it.
  virtual std::shared_ptr<ItemInterface> Add() = 0;
  virtual void Remove(std::int32_t index) = 0;
  virtual std::int32_t Count() const = 0;
  virtual void Clear() = 0;
};

extern template class ICollection<IStafItem>;
extern template class ICollection<IStafNoItem>;
extern template class ICollection<IMsgItem>;
extern template class ICollection<IFPItem>;
extern template class ICollection<IFPDataItem>;

class VELMORA_MACHINE_API IStafItems : public ICollection<IStafItem> {
 public:
  static constexpr const char* kClassId = "{9BE4E8DD-3129-4AC5-A95F-74FCA09C1B0E}";
  ~IStafItems() override;
};

class VELMORA_MACHINE_API IStafNoItems : public ICollection<IStafNoItem> {
 public:
  static constexpr const char* kClassId = "{54750A5E-5C78-4B10-9284-0196E63EE1FC}";
  ~IStafNoItems() override;
};

class VELMORA_MACHINE_API IMsgItems : public ICollection<IMsgItem> {
 public:
  static constexpr const char* kClassId = "{689E258F-E703-4693-8C9C-66497253D084}";
  ~IMsgItems() override;
};

class VELMORA_MACHINE_API IFPItems : public ICollection<IFPItem> {
 public:
  static constexpr const char* kClassId = "{CEA88847-4F1E-480E-8C4C-2E731D57E173}";
  ~IFPItems() override;
  // The first item from the start whose StafId (FingerNo) equals the
  // argument; the remove operations remove that first item only.
  virtual std::shared_ptr<IFPItem> FindByStafId(std::int32_t stafId) const = 0;
  virtual bool RemoveByStafId(std::int32_t stafId) = 0;
  virtual std::shared_ptr<IFPItem> FindByFingerNo(std::int32_t fingerNo) const = 0;
  virtual bool RemoveByFingerNo(std::int32_t fingerNo) = 0;
};

class VELMORA_MACHINE_API IFPDataItems : public ICollection<IFPDataItem> {
 public:
  static constexpr const char* kClassId = "{E73799C6-AADC-48AD-ADDC-39BE62BF6904}";
  ~IFPDataItems() override;
  virtual std::shared_ptr<IFPDataItem> FindByFPNo(std::int8_t fpNo) const = 0;
  virtual bool RemoveByFPNo(std::int8_t fpNo) = 0;
};

}  // namespace velmora::machine
