/*
 * Appends roster entries to per-day files for a USB stick. Each public call packs the card number
 * big-endian, sometimes followed by a name field, and hands the bytes to appendEntry. appendEntry
 * reads the day's file, appends the entry and replaces the file whole. Results are 0 when saved, 1
 * when reading, packing or saving fails, and -1 for an empty folder; every failure sets the
 * library's last error.
 */
#include "termlink/commands/usb_stick.h"

#include "platform/clock.h"
#include "platform/file_replace.h"
#include "termlink/commands/arguments.h"
#include "termlink/errors.h"
#include "termlink/library_state.h"
#include "termlink/records/record_file_io.h"

namespace termlink::commands {

namespace {

// Each successful save waits this long before returning; failures return at once.
constexpr int kAfterSavePauseMs = 100;

// Kept apart from 1 so a caller can tell an empty folder from a failed read or save.
constexpr int kRefused = -1;

// The file name is the prefix, the local month and day as two digits each, and .DAT, so one day's
// entries share a file and a new day starts a new one.
std::string dayFile(const std::string& folder, const char* prefix) {
  return records::inFolder(folder, prefix + velmora::platform::formatLocalNow("%m%d") + ".DAT");
}

// Loads the day's file in the folder (when there), appends the entry, saves
// the whole file. No folder is refused before anything is written.
int appendEntry(const std::string& folder, const char* prefix, const Bytes& entry) {
  if (folder.empty()) {
    lib().lastError = kErrSaveFile;
    return kRefused;
  }
  const std::string path = dayFile(folder, prefix);
  auto content = velmora::platform::readWholeFile(path);
  if (!content) {
    lib().lastError = kErrSaveFile;
    return 1;
  }
  // The entry is appended in memory, so the whole file is written back each time.
  content->insert(content->end(), entry.begin(), entry.end());
  if (!velmora::platform::replaceFile(path, *content)) {
    lib().lastError = kErrSaveFile;
    return 1;
  }
  velmora::platform::sleepMs(kAfterSavePauseMs);
  return 0;
}

Bytes cardAndName(Bytes card, const std::string& name) {
  Bytes field = nameField(name);
  card.insert(card.end(), field.begin(), field.end());
  return card;
}

}  // namespace

int copyNameEntry(const std::string& folder, int card, const std::string& name) {
  Bytes entry;
  appendBe32(entry, card);
  return appendEntry(folder, "NKQ", cardAndName(entry, name));
}

int copyCardEntry(const std::string& folder, int card) {
  Bytes entry;
  appendBe32(entry, card);
  return appendEntry(folder, "HKQ", entry);
}

int copyOldNameEntry(const std::string& folder, int card, const std::string& name) {
  Bytes entry;
  try {
    // With CARDLEN 6 the card takes two bytes; a BadArgument from packing is reported as a
    // check-data error, with nothing written.
    if (lib().settings.CARDLEN == 6) appendBe16(entry, card);
    else appendBe32(entry, card);
  } catch (const BadArgument&) {
    lib().lastError = kErrCheckData;
    return 1;
  }
  return appendEntry(folder, "NAM", cardAndName(entry, name));
}

}  // namespace termlink::commands
