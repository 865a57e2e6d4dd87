// The record file the card terminal library writes ("KQREC.TXT" in its
// record folder), found by absolute path and without regard to case.
#pragma once

#include <optional>
#include <string>

namespace velmora::drivers::rb20 {

// The record folder: KQTXTPATH of KQDLL.INI in the host folder, or the host
// folder itself. Ends with '/'.
std::string recordFolder();

// The path of the folder's record file whatever the case of its name, or
// nothing when there is none.
std::optional<std::string> findRecordFile(const std::string& folder);

}  // namespace velmora::drivers::rb20
