// What Save checks before it touches the database, in this order: machine
// number above 0 (3003), the name trimmed and at most 50 characters
// (3007), port not 0 (3008), a supported speed (3009), then location,
// address, proxy path, proxy name and description trimmed and within their
// column sizes (3007). A text with a NUL character left inside it once
// trimmed is refused as well (3007, "<field>不能包含空字符"), on every
// backend: PostgreSQL cannot store one. Each trimmed text is written back
// to the item, also when a later check fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machines/imac_item.h"
#include "machines/machine_row.h"

namespace velmora::machines {

struct SaveRefusal {
  std::int32_t code;
  std::string text;
};

// The first check the values (read from `item`) fail, or nothing. Trimmed
// texts are trimmed in `values` too.
std::optional<SaveRefusal> checkForSave(IMacItem& item, MachineValues& values);

// The text without the blanks and control characters at either end.
std::string trimmed(const std::string& text);

}  // namespace velmora::machines
