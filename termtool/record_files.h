// Files of the record download page: the record file the library wrote,
// files converted from a USB stick, and exported record lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace termtool {

// The lines of a text file (CR LF or LF), or nothing when it cannot be read.
std::optional<std::vector<std::string>> readLines(const std::string& path);
// Writes the lines, each ended by CR LF; false when the file cannot be written.
bool writeLines(const std::string& path, const std::vector<std::string>& lines);

// An export file name whose extension is not ".TXT" (any case) gets ".txt".
std::string exportPath(const std::string& chosen);

// The text file the library converts a raw file into: the raw file's
// folder, its name without the last 4 characters, ".txt". An existing file
// whose name differs only in the case of the extension (the library writes
// ".TXT") is taken.
std::string convertedPath(const std::string& rawPath);

// Whether a real-time answer is a record: the library answers an empty
// text, or twenty zeros when the terminal had nothing new.
bool isRealtimeRecord(const std::string& line);

}  // namespace termtool
