// Stored records handed over as text: "CA2" blocks turned into
// tab-separated lines (BatchReadRecordEx), and "CA5" ranges of records as
// hex text with one XOR check pair (ReadAllStringRecord). A result that
// would not fit the caller's buffer is refused, never cut.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::bulk_texts {

// One 16-byte record: card, b13..b8, b14 and b15, tab-separated.
std::string recordLine(std::span<const std::uint8_t> record);

// The records of a block's data (`n` records of `size` bytes), each line
// followed by a comma but the last.
std::string blockText(std::span<const std::uint8_t> data, int n, int size);

struct BlockRead {
  int result = 0;  // PW_BATCH_*
  int count = 0;
  std::string text;
};
// BatchReadRecordEx.
BlockRead readBlock(PortSlot& slot, bool sendOver, int size);

struct StringRecords {
  int result = 0;  // PW_STRINGS_*
  std::string text;
};
// Checks a "CA5" reply: records of hex digits, then the XOR of every byte
// before it as one hex pair.
StringRecords checkStringRecords(std::string_view received);

// The most records one "CA5" may ask for: their text fills a reply buffer.
inline constexpr int kMostStringRecords = 64;
inline constexpr std::size_t kStringRecordDigits = 64;

// ReadAllStringRecord.
StringRecords readStringRecords(PortSlot& slot, int start, int count);

}  // namespace pellowif::bulk_texts
