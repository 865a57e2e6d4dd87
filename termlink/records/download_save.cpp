/*
 * Saves downloaded records in two stages. The raw bytes go first into a DownBak backup. Then the
 * decoded lines, appended to the kept record content, are written verified and copied to a ".TXT"
 * backup by storeLines. New-type downloads split the stages around the end frame's acknowledgement
 * and share the backup names through RawBackup. Old-type downloads do both in one call.
 */
#include "termlink/records/download_save.h"

#include <span>

#include "termlink/errors.h"
#include "termlink/library_state.h"
#include "termlink/records/record_file_io.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"

namespace termlink::records {

namespace {

constexpr const char* kNoRecordsJh = "00";

std::string rawText(std::span<const std::uint8_t> raw) { return std::string(raw.begin(), raw.end()); }

std::string txtTail(const std::string& jh) { return "_" + jh + ".TXT"; }

// The operator learns where the records went when the record file could not
// take them.
std::string keptIn(const std::optional<std::string>& rawBackup) {
  return rawBackup ? " The downloaded records are kept in \"" + *rawBackup + "\"." : "";
}

// The lines go after the kept content; the whole replaces the record file
// and is copied to the ".TXT" backup.
int storeLines(const RecordPlace& place, const std::string& lines, BackupNames& names, const std::string& jh,
               const std::optional<std::string>& rawBackup) {
  const auto kept = keptContent(place);
  // When the kept content cannot be read, nothing is written, and the message points to the raw
  // backup.
  if (!kept) return systemError("Cannot open file \"" + place.recordFile + "\"." + keptIn(rawBackup));
  const std::string content = *kept + lines;
  std::string failure;
  if (!writeFileVerified(place.recordFile, content, &failure)) return systemError(failure + keptIn(rawBackup));
  // Only reached once the record file holds the lines, so this message does not point to the raw
  // backup.
  if (!names.write(txtTail(jh), content, &failure)) return systemError(failure);
  return 0;
}

Punch newTypeRecord(const Bytes& raw, std::size_t i) {
  return decodeNewTypeRecord(std::span(raw).subspan(i * kNewTypeRecordSize, kNewTypeRecordSize));
}

std::string jhOf(const Punch& p) { return machineText(p.adjustedMachine()); }

}  // namespace

RawBackup keepRawRecords(const Bytes& raw, const RecordPlace& place, bool dc) {
  const auto folder = backupFolder(place.folder, WhenMissing::TellOperator);
  if (!folder) return {kErrBackupFolder, std::nullopt, ""};
  RawBackup kept{0, BackupNames(*folder, dc ? "DC" : "K"), ""};
  // Trailing bytes short of a record are left out: 25 bytes give two records and a 22-byte ".BIN".
  const std::size_t count = raw.size() / kNewTypeRecordSize;
  // With no whole record, nothing is written and the result still tests true, with an empty path.
  if (count == 0) return kept;
  std::string failure;
  // Named with the first record's jh. The ".TXT" tail carrying the last record's jh is passed
  // along for the later text backup.
  const auto path = kept.names->write("_" + jhOf(newTypeRecord(raw, 0)) + ".BIN",
                                      rawText(std::span(raw).first(count * kNewTypeRecordSize)), &failure,
                                      {txtTail(jhOf(newTypeRecord(raw, count - 1)))});
  if (!path) return {systemError(failure), std::nullopt, ""};
  kept.path = *path;
  return kept;
}

int saveNewTypeRecords(const Bytes& raw, const RawBackup& kept, const RecordPlace& place, int cardWidth, bool dc) {
  // A failed raw backup returns its code again, so no lines are saved unless the raw records
  // reached disk.
  if (!kept) return kept.failure;
  const std::size_t count = raw.size() / kNewTypeRecordSize;
  if (count == 0) return 0;
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    const Punch p = newTypeRecord(raw, i);
    lines += recordLine(p, lib().settings.FORMAT, cardText(p.card, cardWidth), jhOf(p));
    if (dc) lines += dcStatus(p.flag);
    lines += kLineEnd;
  }
  // Copied because storeLines takes the names by non-const reference.
  BackupNames names = *kept.names;
  return storeLines(place, lines, names, jhOf(newTypeRecord(raw, count - 1)), kept.path);
}

int saveOldTypeRecords(const Bytes& raw, std::size_t recordSize, const RecordPlace& place,
                       const std::optional<std::string>& addressJh) {
  const auto folder = backupFolder(place.folder, WhenMissing::TellOperator);
  if (!folder) return kErrBackupFolder;
  const std::size_t count = raw.size() / recordSize;
  const auto record = [&](std::size_t i) { return decodeOldTypeRecord(std::span(raw).subspan(i * recordSize, recordSize)); };
  // With no whole record the jh is "00", else addressJh, else the first record's. For example, 14
  // bytes of 8-byte records give one record and use its jh.
  const std::string jh = count == 0  ? kNoRecordsJh
                         : addressJh ? *addressJh
                                     : machineText(record(0).adjustedMachine());
  BackupNames names(*folder, "K");
  std::optional<std::string> rawBackup;
  // The ".DAT" backup takes all of raw, even a part record too short to become a line.
  if (!raw.empty()) {
    std::string failure;
    rawBackup = names.write(".DAT", rawText(raw), &failure, {txtTail(jh)});
    if (!rawBackup) return systemError(failure);
  }
  const int width = lib().settings.CARDLEN;
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    const Punch p = record(i);
    lines += recordLine(p, lib().settings.FORMAT, cardText(p.card, width), jh) + kLineEnd;
  }
  // Runs even without lines, so the kept content is written and backed up again.
  return storeLines(place, lines, names, jh, rawBackup);
}

}  // namespace termlink::records
