/*
 * Turns raw record files into record text under freshly reloaded settings. A "BIN" suffix picks
 * new-type, which is decoded here; other names go through saveOldTypeRecords. Canteen files are
 * decoded here too. Each writes its text verified beside the source and copies it into a DownBak
 * backup. Most failures set the library's last error and return the export's failure value, 1 or
 * -1.
 */
#include "termlink/records/conversions.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "termlink/errors.h"
#include "termlink/library_state.h"
#include "termlink/records/download_save.h"
#include "termlink/records/record_file_io.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"

namespace termlink::records {

namespace {

constexpr int kFailedOld = 1;
constexpr int kFailedBin = -1;
constexpr std::size_t kExtensionSize = 4;  // ".BIN", ".DAT"

bool endsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

int fail(int code, int result) {
  lib().lastError = code;
  return result;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

int convertOldTypeFile(const std::string& folder, const std::string& name, std::size_t recordSize) {
  const auto raw = readFile(inFolder(folder, name));
  if (!raw) return fail(kErrSaveFile, kFailedOld);
  std::string stem = name;
  // Only a final ".DAT" is cut, in any case: "LOG.DAT" gives "LOG.TXT", but "LOG.RAW" gives
  // "LOG.RAW.TXT".
  if (endsWithNoCase(stem, ".DAT")) stem.erase(stem.size() - kExtensionSize);
  const RecordPlace place{withSeparator(folder), inFolder(folder, stem + ".TXT"), lib().settings.ISOVERFILE == 0};
  if (int failed = saveOldTypeRecords(bytesOf(*raw), recordSize, place, std::nullopt)) return fail(failed, kFailedOld);
  return 0;
}

int convertNewTypeFile(const std::string& folder, const std::string& name) {
  const auto& settings = lib().settings;
  // The text goes beside the file, its name the file's without the last four
  // characters: a name without anything before them has no text file.
  if (name.size() <= kExtensionSize) return fail(kErrSaveFile, kFailedBin);
  const auto raw = readFile(inFolder(folder, name));
  if (!raw) return fail(kErrSaveFile, kFailedBin);
  // New-type backups follow the KQTXTPATH setting, not the source folder as old-type backups do.
  const auto backups = backupFolder(withSeparator(settings.KQTXTPATH), WhenMissing::Quiet);
  if (!backups) return fail(kErrBackupFolder, kFailedBin);

  const RecordPlace place{"", inFolder(folder, name.substr(0, name.size() - kExtensionSize) + ".TXT"),
                          settings.ISOVERFILE == 0};
  // The kept record text comes first and the new lines follow it, so the whole file is rewritten.
  const auto kept = keptContent(place);
  if (!kept) return fail(kErrSaveFile, kFailedBin);
  const bool cut = settings.CARDLEN == 6;
  std::string lines;
  const auto records = std::span(reinterpret_cast<const std::uint8_t*>(raw->data()), raw->size());
  // Only whole records become lines, and trailing bytes are ignored: 25 bytes of 11-byte records
  // give two lines.
  for (std::size_t at = 0; at + kNewTypeRecordSize <= records.size(); at += kNewTypeRecordSize) {
    const Punch punch = decodeNewTypeRecord(records.subspan(at, kNewTypeRecordSize));
    lines += recordLine(punch, settings.FORMAT, cardText(punch.card, settings.CARDLEN, cut),
                        machineText(punch.adjustedMachine())) + kLineEnd;
  }
  const std::string content = *kept + lines;
  BackupNames names(*backups, "K");
  // The backup is only attempted once the record file was written.
  if (!writeFileVerified(place.recordFile, content) || !names.write(".TXT", content, nullptr)) {
    return fail(kErrSaveFile, kFailedBin);
  }
  return 0;
}

}  // namespace

int convertRawFile(const std::string& folder, const std::string& name) {
  reloadSettings();
  const bool newType = endsWithNoCase(name, "BIN");
  if (folder.empty()) return fail(kErrSaveFile, newType ? kFailedBin : kFailedOld);
  // The card width is checked before any file is read, so an unsupported CARDLEN fails new-type
  // files too.
  const auto recordSize = oldTypeRecordSize(lib().settings.CARDLEN);
  if (!recordSize) return fail(kErrCheckData, newType ? kFailedBin : kFailedOld);
  return newType ? convertNewTypeFile(folder, name) : convertOldTypeFile(folder, name, *recordSize);
}

int convertCanteenFile(const std::string& folder, const std::string& name) {
  if (folder.empty()) return fail(kErrSaveFile, 1);
  const auto backups = backupFolder(withSeparator(folder), WhenMissing::Quiet);
  if (!backups) return 1;
  BackupNames names(*backups, "K");
  const auto raw = readFile(inFolder(folder, name + ".DAT"));
  if (!raw) return fail(kErrSaveFile, 1);
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(raw->data()), raw->size());
  std::string lines;
  // Scans for decodable records. A position that does not decode moves on by one byte, and a
  // decoded record skips its whole size, so bytes between records are passed over.
  for (std::size_t at = 0; at + kCanteenRecordSize <= data.size();) {
    const auto record = decodeCanteenRecord(data.subspan(at, kCanteenRecordSize));
    if (!record) {
      ++at;
      continue;
    }
    lines += canteenLine(*record) + kLineEnd;
    at += kCanteenRecordSize;
  }
  // With no decoded record, neither the text file nor the backup is written.
  if (lines.empty()) return 1;
  if (!writeFileVerified(inFolder(folder, name + ".TXT"), lines) || !names.write("_.TXT", lines, nullptr)) {
    return fail(kErrSaveFile, 1);
  }
  return 0;
}

}  // namespace termlink::records
