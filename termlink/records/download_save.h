// Saving downloaded records: record lines into the record file (replaced in
// one piece, up to ten verified tries), raw and text backups in DownBak.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "termlink/bytes.h"
#include "termlink/records/record_files.h"

namespace termlink::records {

// The raw records of a new-type download, on disk before the terminal hears
// that it may count them as taken.
struct RawBackup {
  int failure = 0;                   // else -1 (no backup folder) or -9; the operator was told
  std::optional<BackupNames> names;  // the download's backup names, for its ".TXT" backup
  std::string path;                  // the ".BIN" backup

  explicit operator bool() const { return failure == 0; }
};

// New-type, before the end frame is acknowledged: writes `raw` (11-byte
// records) to a new ".BIN" backup (prefix "DC" in DC mode, jh of the first
// record) and flushes it to disk. On failure the end frame must stay
// unacknowledged, so that the terminal keeps the records for the next
// download.
RawBackup keepRawRecords(const Bytes& raw, const RecordPlace& place, bool dc);

// All give 0 when saved, or the last-error code: -1 when the backup folder
// cannot be made (the operator is told), -9 when a file cannot be written
// (the operator is told where the raw records are).

// New-type: the lines of `raw`, kept before in `kept`, use `cardWidth`; in DC
// mode each ends with the record's DC status. The ".TXT" backup copies the
// record file and carries the jh of the last record, with the time and
// counter of the ".BIN" backup.
int saveNewTypeRecords(const Bytes& raw, const RawBackup& kept, const RecordPlace& place, int cardWidth, bool dc);

// Old-type: `raw` holds records of `recordSize` bytes (CARDLEN 6: 6, 10: 8),
// written first to the ".DAT" backup. Every line carries one jh: `addressJh`
// when given, else the first record's; "00" names the ".TXT" backup of a
// download without records. The file is written even without records.
int saveOldTypeRecords(const Bytes& raw, std::size_t recordSize, const RecordPlace& place,
                       const std::optional<std::string>& addressJh);

}  // namespace termlink::records
