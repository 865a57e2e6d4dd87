// Raw record files copied from a terminal by other means (a USB stick),
// turned into record text.
#pragma once

#include <string>

namespace termlink::records {

// _CONVERFILE. The file is folder/name (exactly one '/' between them); an
// empty folder fails at once with last error -9, nothing read or written.
// A name ending in "BIN" (any case) holds new-type 11-byte records: its lines
// (card width CARDLEN; CARDLEN 6 keeps a card's last six digits) go to
// folder/<name without its last four characters>.TXT (a name of four
// characters or fewer has none: -9), and a copy to KQTXTPATH/DownBak/
// K<time>.TXT; 0, or -1 on failure. Any other name holds old-type records,
// saved as an old-type download into folder/<name, a final ".DAT" left
// out>.TXT with the backups in folder/DownBak; 0, or 1 on failure. A CARDLEN
// other than 6 or 10 fails at once with last error -5; an unreadable file
// with -9.
int convertRawFile(const std::string& folder, const std::string& name);

// _CONVERXFFILE: the canteen records found in folder/name.DAT become the
// lines of folder/name.TXT (rewritten), copied to folder/DownBak/
// K<time>_.TXT. 0 when a line was written, else 1 (an empty folder at once,
// with last error -9).
int convertCanteenFile(const std::string& folder, const std::string& name);

}  // namespace termlink::records
