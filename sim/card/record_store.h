// The punches a terminal keeps, and how far its record dialogues have come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/card/record.h"

namespace velsim {

struct StoredRecord {
  PunchRecord punch;
  bool downloaded = false;  // new-type: taken by a completed download
};

// The new-type download under way: the host acknowledges each frame before
// the terminal sends the next one.
struct NewTypeDownload {
  enum class Awaiting { Nothing, CountAck, RecordAck, EndAck };
  Awaiting awaiting = Awaiting::Nothing;
  std::vector<std::size_t> chosen;  // indexes of the records being sent, in order
  std::size_t acknowledged = 0;     // record frames the host acknowledged
};

struct RecordStore {
  std::vector<StoredRecord> records;  // oldest first
  // Old-type terminals: 6 (6-byte records) or 10 (8-byte records).
  int old_card_length = kShortCardLength;
  // Records before this index were already reported as real-time records.
  std::size_t realtime_reported = 0;
  // New-type on a LAN link: after the real-time command the terminal sends
  // each new punch as it happens, until the next wake-up.
  bool realtime_push = false;
  NewTypeDownload download;
  // A new-type terminal that fell silent in a download (fault) answers
  // nothing, retransmission requests included, until the next wake-up.
  bool silent = false;

  void add(const PunchRecord& punch) { records.push_back({punch, false}); }
  // Forgets every record.
  void clear();
  // Forgets the first `count` records (those an old-type download delivered).
  void erase_oldest(std::size_t count);
  // Indexes of all records, or of those no download has taken yet.
  std::vector<std::size_t> selection(bool new_only) const;
  // The newest record not yet reported in real time; marks all as reported.
  std::optional<PunchRecord> take_newest_unreported();
  // The oldest record not yet reported in real time, marked as reported.
  std::optional<PunchRecord> take_next_unreported();
};

}  // namespace velsim
