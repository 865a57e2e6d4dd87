// Roster files for the terminal's USB stick: each call appends one entry to
// the day's file in the folder (exactly one '/' between folder and name).
// 0 when saved, 1 on failure (last error -9, or -5 for a card that does not
// fit); an empty folder is refused with -1 (last error -9) and nothing is
// written, never the root or the current folder.
#pragma once

#include <string>

namespace termlink::commands {

// folder/NKQmmdd.DAT: card (4 bytes) and 8 name bytes.
int copyNameEntry(const std::string& folder, int card, const std::string& name);
// folder/HKQmmdd.DAT: card (4 bytes).
int copyCardEntry(const std::string& folder, int card);
// folder/NAMmmdd.DAT: card (2 bytes with CARDLEN 6,
// else 4) and 8 name bytes.
int copyOldNameEntry(const std::string& folder, int card, const std::string& name);

}  // namespace termlink::commands
