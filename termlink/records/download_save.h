// Saving downloaded records: record lines into the record file (replaced in
// one piece, up to ten verified tries), raw and text backups in DownBak.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "termlink/bytes.h"
#include "termlink/records/record_files.h"

namespace termlink::records {

// Both give 0 when saved, or the last-error code: -1 when the backup folder
// cannot be made (the operator is told), -9 when a file cannot be written.

// New-type: `raw` holds 11-byte records, written first to the ".BIN" backup
// (prefix "DC" in DC mode, jh of the first record). Lines use `cardWidth`;
// in DC mode each ends with the record's DC status. The ".TXT" backup copies
// the record file and carries the jh of the last record.
int saveNewTypeRecords(const Bytes& raw, const RecordPlace& place, int cardWidth, bool dc);

// Old-type: `raw` holds records of `recordSize` bytes (CARDLEN 6: 6, 10: 8),
// written first to the ".DAT" backup. Every line carries one jh: `addressJh`
// when given, else the first record's; "00" names the ".TXT" backup of a
// download without records. The file is written even without records.
int saveOldTypeRecords(const Bytes& raw, std::size_t recordSize, const RecordPlace& place,
                       const std::optional<std::string>& addressJh);

}  // namespace termlink::records
