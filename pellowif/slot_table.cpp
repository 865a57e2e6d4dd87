/*
 * Resolves caller handles to entries of lib().slots by scanning for an open slot with that handle,
 * and makes each slot it finds the current one. Settings calls may pass 0 to mean the current
 * slot. Lookups by number accept only 1..kLastUsableSlot.
 */
#include "pellowif/slot_table.h"

namespace pellowif {

namespace {

PortSlot* findOpen(int handle) {
  if (handle == PW_NULL_HANDLE || handle == PW_INVALID_HANDLE) return nullptr;
  for (auto& slot : lib().slots) {
    if (slot.isOpen() && slot.handle() == handle) return &slot;
  }
  return nullptr;
}

}  // namespace

PortSlot* slotForLine(int handle) {
  PortSlot* slot = findOpen(handle);
  if (slot != nullptr) makeCurrent(*slot);
  return slot;
}

PortSlot* slotForSettings(int handle) {
  // 0 gives the current slot even when that slot is not open.
  if (handle == PW_NULL_HANDLE) return &currentSlot();
  return slotForLine(handle);
}

PortSlot* slotAt(int index) {
  if (index < 1 || index > wire::kLastUsableSlot) return nullptr;
  return &lib().slots[static_cast<std::size_t>(index)];
}

int indexOf(const PortSlot& slot) { return static_cast<int>(&slot - lib().slots.data()); }

PortSlot& currentSlot() { return lib().slots[lib().current]; }

void makeCurrent(const PortSlot& slot) {
  const int index = indexOf(slot);
  if (index >= 0 && index <= wire::kLastUsableSlot) lib().current = static_cast<std::uint8_t>(index);
}

int freeSocketSlot() {
  for (int index = 1; index <= wire::kLastUsableSlot; ++index) {
    if (!lib().slots[static_cast<std::size_t>(index)].isOpen()) return index;
  }
  return 0;
}

}  // namespace pellowif
