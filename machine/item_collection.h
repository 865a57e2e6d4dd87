// The one implementation behind every collection class (not exported).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_error.h"
#include "machine/collections.h"

namespace velmora::machine {

// Hands out up to `count` items of `items` from `position` on, as the
// variant enumerator does.
template <typename Item>
bool handOut(const std::vector<std::shared_ptr<Item>>& items, std::uint64_t& position,
             std::uint32_t count, std::vector<automation::Variant>& out, std::uint32_t* fetched) {
  out.clear();
  while (out.size() < count && position < items.size()) {
    out.emplace_back(items[static_cast<std::size_t>(position++)]);
  }
  if (fetched != nullptr) *fetched = static_cast<std::uint32_t>(out.size());
  return out.size() == count;
}

// A further enumerator over a collection's items, with a position of its
// own; it keeps the collection alive.
template <typename Collection>
class ListEnumerator final : public automation::IEnumVariant {
 public:
  explicit ListEnumerator(std::shared_ptr<const Collection> collection)
      : collection_(std::move(collection)) {}

  bool Next(std::uint32_t count, std::vector<automation::Variant>& items,
            std::uint32_t* fetched) override {
    return handOut(collection_->items(), position_, count, items, fetched);
  }
  void Skip(std::uint32_t count) override { position_ += count; }
  void Reset() override { position_ = 0; }
  std::shared_ptr<IEnumVariant> Clone() override { return std::make_shared<ListEnumerator>(collection_); }

 private:
  std::shared_ptr<const Collection> collection_;
  std::uint64_t position_ = 0;
};

// `Interface` is one of the collection interfaces; `makeItem` creates a
// new item for Add.
template <typename Interface, auto makeItem>
class ItemCollection : public Interface,
                       public std::enable_shared_from_this<ItemCollection<Interface, makeItem>> {
 public:
  using ItemT = typename Interface::ItemType;

  explicit ItemCollection(std::string progId) : progId_(std::move(progId)) {}

  std::shared_ptr<automation::IEnumVariant> NewEnum() override { return this->shared_from_this(); }

  std::shared_ptr<ItemT> Item(std::int32_t index) const override {
    return items_[checkedIndex(index)];
  }

  std::shared_ptr<ItemT> Add() override {
    std::shared_ptr<ItemT> item = makeItem();
    items_.push_back(item);
    return item;
  }

  void Remove(std::int32_t index) override {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(checkedIndex(index)));
  }

  std::int32_t Count() const override { return static_cast<std::int32_t>(items_.size()); }
  void Clear() override { items_.clear(); }

  bool Next(std::uint32_t count, std::vector<automation::Variant>& items,
            std::uint32_t* fetched) override {
    return handOut(items_, position_, count, items, fetched);
  }
  void Skip(std::uint32_t count) override { position_ += count; }
  void Reset() override { position_ = 0; }
  std::shared_ptr<automation::IEnumVariant> Clone() override {
    return std::make_shared<ListEnumerator<ItemCollection>>(this->shared_from_this());
  }

  const std::vector<std::shared_ptr<ItemT>>& items() const { return items_; }

 protected:
  // The first item from the start whose property `get` equals `value`;
  // null when there is none.
  template <typename Value>
  std::shared_ptr<ItemT> findBy(Value (ItemT::*get)() const, Value value) const {
    for (const auto& item : items_) {
      if (((*item).*get)() == value) return item;
    }
    return nullptr;
  }

  // Removes that first item; false when there is none.
  template <typename Value>
  bool removeBy(Value (ItemT::*get)() const, Value value) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (((**it).*get)() == value) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }

 private:
  std::size_t checkedIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
      throw automation::AutomationError(progId_,
                                        "list index out of bounds (" + std::to_string(index) + ")");
    }
    return static_cast<std::size_t>(index);
  }

  std::string progId_;
  std::vector<std::shared_ptr<ItemT>> items_;
  std::uint64_t position_ = 0;
};

}  // namespace velmora::machine
