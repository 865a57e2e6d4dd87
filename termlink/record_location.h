// Where the library keeps its record files, for the library itself and for
// the programs that read what it wrote (termctl, the RB20 driver, the setup
// tool).
//
// The record folder is KQTXTPATH in section PARAM of KQDLL.INI in the host
// folder; an empty or missing value means the host folder. The value is
// taken as written: file names are appended to it directly, so a value
// without a final '/' gives "<value>KQREC.TXT", exactly where the library
// writes.
#pragma once

#include <string>

namespace termlink {

inline constexpr const char* kSettingsFileName = "KQDLL.INI";
inline constexpr const char* kRecordFolderSection = "PARAM";
inline constexpr const char* kRecordFolderKey = "KQTXTPATH";

inline constexpr const char* kRecordFile = "KQREC.TXT";
inline constexpr const char* kDcRecordFile = "DCREC.TXT";  // once a DC download ran
inline constexpr const char* kBackupFolder = "DownBak";

// The record folder for a KQTXTPATH value: the value, or the host folder
// when it is empty.
std::string recordFolderFrom(const std::string& value);

// The record folder as KQDLL.INI names it now (the file is only read).
std::string recordFolder();

// The record file of a folder: folder + "KQREC.TXT" ("DCREC.TXT" for DC
// downloads).
std::string recordFileIn(const std::string& folder, bool dc = false);

}  // namespace termlink
