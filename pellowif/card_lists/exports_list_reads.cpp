// Exports that read a whole card list back from the clock's memories.
#include <algorithm>

#include "pellowif/card_lists/list_reading.h"
#include "pellowif/export.h"
#include "pellowif/hooks.h"

using namespace pellowif;
using namespace pellowif::card_lists;

namespace {

// On input, *count is the capacity of entries; on success it becomes the number of entries read,
// and on failure it is left as it was. With a progress callback, each page reports (0, page,
// percent). Without one, a PW_EVENT_LIST_PAGE event carrying the percent is posted on the slot.
BOOL batchRead(int handle, ListKind kind, CardListEntry* entries, int* count, PW_LIST_PROGRESS progress) {
  if (entries == nullptr || count == nullptr || *count <= 0) return 0;
  const auto capacity = static_cast<std::size_t>(*count);
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto report = [&slot, progress](int page, int percent) {
      if (progress != nullptr) {
        progress(0, page, percent);
      } else {
        hooks::post(slot, PW_EVENT_LIST_PAGE, percent);
      }
    };
    const auto read = readList(slot, kind, capacity, report);
    if (!read) return false;
    std::copy(read->begin(), read->end(), entries);
    *count = static_cast<int>(read->size());
    return true;
  });
}

}  // namespace

// The unnamed int is ignored; the capacity comes from *count.
PW_EXPORT BOOL BatchReadDoorPassCard(int handle, CardListEntry* entries, int, int* count, PW_LIST_PROGRESS progress) {
  return batchRead(handle, ListKind::DoorPass, entries, count, progress);
}

PW_EXPORT BOOL BatchReadAllowedCard(int handle, CardListEntry* entries, int, int* count, PW_LIST_PROGRESS progress) {
  return batchRead(handle, ListKind::Allowed, entries, count, progress);
}

PW_EXPORT BOOL BatchReadBlackCard(int handle, CardListEntry* entries, int, int* count, PW_LIST_PROGRESS progress) {
  return batchRead(handle, ListKind::Black, entries, count, progress);
}
