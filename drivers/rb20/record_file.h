// The record file the card terminal library writes (KQREC.TXT in its record
// folder, termlink/record_location.h), found without regard to the case of
// its name.
#pragma once

#include <optional>
#include <string>

namespace velmora::drivers::rb20 {

// Where the library writes the records of a download: the record folder of
// KQDLL.INI + "KQREC.TXT".
std::string recordFilePath();

// The file in the folder of `path` whose name equals the name of `path`
// whatever its case, or nothing when there is none.
std::optional<std::string> findRecordFile(const std::string& path);

}  // namespace velmora::drivers::rb20
