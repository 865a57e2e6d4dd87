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

// The lines go after the kept content; the whole replaces the record file
// and is copied to the ".TXT" backup.
int storeLines(const RecordPlace& place, const std::string& kept, const std::string& lines,
               const std::string& backup) {
  const std::string content = kept + lines;
  if (!writeFileVerified(place.recordFile, content)) return kErrSaveFile;
  return writeBackup(backup, content);
}

}  // namespace

int saveNewTypeRecords(const Bytes& raw, const RecordPlace& place, int cardWidth, bool dc) {
  const auto folder = backupFolder(place.folder, WhenMissing::TellOperator);
  if (!folder) return kErrBackupFolder;
  const auto kept = keptContent(place);
  if (!kept) return systemError("Cannot open file \"" + place.recordFile + "\"");
  const std::size_t count = raw.size() / kNewTypeRecordSize;
  if (count == 0) return 0;
  const std::string prefix = dc ? "DC" : "K";
  const auto record = [&](std::size_t i) {
    return decodeNewTypeRecord(std::span(raw).subspan(i * kNewTypeRecordSize, kNewTypeRecordSize));
  };
  const auto jhOf = [](const Punch& p) { return machineText(p.adjustedMachine()); };

  const std::string bin = backupName(*folder, prefix, "_" + jhOf(record(0)) + ".BIN");
  if (int failed = writeBackup(bin, rawText(std::span(raw).first(count * kNewTypeRecordSize)))) return failed;
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    const Punch p = record(i);
    lines += recordLine(p, lib().settings.FORMAT, cardText(p.card, cardWidth), jhOf(p));
    if (dc) lines += dcStatus(p.flag);
    lines += kLineEnd;
  }
  return storeLines(place, *kept, lines, backupName(*folder, prefix, "_" + jhOf(record(count - 1)) + ".TXT"));
}

int saveOldTypeRecords(const Bytes& raw, std::size_t recordSize, const RecordPlace& place,
                       const std::optional<std::string>& addressJh) {
  const auto folder = backupFolder(place.folder, WhenMissing::TellOperator);
  if (!folder) return kErrBackupFolder;
  const auto kept = keptContent(place);
  if (!kept) return systemError("Cannot open file \"" + place.recordFile + "\"");
  if (!raw.empty()) {
    if (int failed = writeBackup(backupName(*folder, "K", ".DAT"), rawText(raw))) return failed;
  }
  const std::size_t count = raw.size() / recordSize;
  const auto record = [&](std::size_t i) { return decodeOldTypeRecord(std::span(raw).subspan(i * recordSize, recordSize)); };
  const std::string jh = count == 0  ? kNoRecordsJh
                         : addressJh ? *addressJh
                                     : machineText(record(0).adjustedMachine());
  const int width = lib().settings.CARDLEN;
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    const Punch p = record(i);
    lines += recordLine(p, lib().settings.FORMAT, cardText(p.card, width), jh) + kLineEnd;
  }
  return storeLines(place, *kept, lines, backupName(*folder, "K", "_" + jh + ".TXT"));
}

}  // namespace termlink::records
