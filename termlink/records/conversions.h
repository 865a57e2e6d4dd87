// Raw record files copied from a terminal by other means (a USB stick),
// turned into record text.
#pragma once

#include <string>

namespace termlink::records {

// _CONVERFILE. A name ending in "BIN" (any case) holds new-type 11-byte
// records: its lines (card width CARDLEN; CARDLEN 6 keeps a card's last six
// digits) go to the file's own path with ".TXT" for its last four
// characters, and a copy to KQTXTPATH/DownBak/K<time>.TXT; 0, or -1 on
// failure. Any other name holds old-type records, saved as an old-type
// download into folder + name (a final ".DAT" left out) + ".TXT" with the
// backups in folder + "DownBak"; 0, or 1 on failure. A CARDLEN other than 6
// or 10 fails at once with last error -5; an unreadable file with -9.
int convertRawFile(const std::string& folder, const std::string& name);

// _CONVERXFFILE: the canteen records found in folder + name + ".DAT" become
// the lines of folder + name + ".TXT" (rewritten), copied to
// folder + "DownBak/K<time>_.TXT". 0 when a line was written, else 1.
int convertCanteenFile(const std::string& folder, const std::string& name);

}  // namespace termlink::records
