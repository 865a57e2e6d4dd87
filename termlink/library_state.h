// The library's process-wide state: the open links, one sequence counter,
// one last error, the settings and the communication log, for the whole
// process. Callers serialise their calls; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/log_file.h"
#include "termlink/link_table.h"
#include "termlink/settings.h"

namespace termlink {

inline constexpr std::size_t kTextResultSize = 1024;

struct LibraryState {
  std::uint8_t wakeAnswer = 0;
  std::int32_t lastError = 0;
  std::int32_t sequence = 0;  // incremented before every new-type frame is built
  std::uint8_t lastReplyFirstByte = 0;
  std::int32_t cardWidthCode = 4;
  bool dcMode = false;
  std::string realtimeAddress;
  TParamInfo settings;
  std::string logFileName;
  velmora::platform::AppendLog commLog;
  char textResult[kTextResultSize] = {};
  // Last, so that its links close while the log they write to still exists.
  LinkTable links;
};

LibraryState& lib();

// Load-time start: settings read (the file created when missing), log folder
// created, log file name fixed.
void loadLibrary();

// Reads the settings file again.
void reloadSettings();

// Copies a text into the library-owned result buffer and returns it.
const char* textResult(const std::string& text);

}  // namespace termlink
