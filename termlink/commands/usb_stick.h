// Roster files for the terminal's USB stick: each call appends one entry to
// the day's file.
#pragma once

#include <string>

namespace termlink::commands {

// folder/NKQmmdd.DAT: card (4 bytes) and 8 name bytes.
int copyNameEntry(const std::string& folder, int card, const std::string& name);
// folder/HKQmmdd.DAT: card (4 bytes).
int copyCardEntry(const std::string& folder, int card);
// folder + "NAMmmdd.DAT" (no separator added): card (2 bytes with CARDLEN 6,
// else 4) and 8 name bytes.
int copyOldNameEntry(const std::string& folder, int card, const std::string& name);

}  // namespace termlink::commands
