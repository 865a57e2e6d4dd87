/*
 * Implements the RB20 driver's three commands, each built around library calls. Success clears the
 * error state, link problems set metCOMMFAIL, and file problems set metFILEREADERROR. Collecting
 * removes any stale record file, downloads, checks the library's last error, then copies the
 * converted record file into the caller's file and deletes it. Setting the clock uses either the
 * system time or parsed text, and sending the roster is handed to sendRoster.
 */
#include "drivers/rb20/rb20_machine.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "drivers/rb20/library_messages.h"
#include "drivers/rb20/rb20_ids.h"
#include "drivers/rb20/record_file.h"
#include "drivers/rb20/record_line_conversion.h"
#include "drivers/rb20/roster_sender.h"
#include "machine/tx_error.h"
#include "termlink/termlink.h"

namespace velmora::drivers::rb20 {

namespace {

constexpr const char* kCommFailText = "通讯错误";
constexpr const char* kFileErrorText = "操作文件出错";

// "yyyy-mm-dd hh:nn[:ss]" (or with '/'), as a broken-down local time.
std::optional<std::tm> parseDateTime(const std::string& text) {
  std::tm tm {};
  char dateSep1 = 0, dateSep2 = 0, tail = 0;
  // The trailing %c catches extra text. "2007-04-18 08:05" gives n = 7 with seconds set to 0, and
  // ":00" appended gives 8. Anything after the seconds, even a blank, gives 9 and is refused.
  // Mixed separators such as "2007/04-18" are refused as well.
  int n = std::sscanf(text.c_str(), "%d%c%d%c%d %d:%d:%d%c", &tm.tm_year, &dateSep1, &tm.tm_mon, &dateSep2,
                      &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &tail);
  if (n == 7) tm.tm_sec = 0;
  if ((n != 7 && n != 8) || dateSep1 != dateSep2 || (dateSep1 != '-' && dateSep1 != '/')) return std::nullopt;
  const std::tm given = tm;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  // mktime normalises impossible dates, so 2007-02-30 would come back as a day in March. Comparing
  // its day, month, hour and minute with the given fields refuses such dates instead of moving
  // them.
  if (std::mktime(&tm) == -1) return std::nullopt;
  // mktime moves impossible dates on: refuse them instead.
  if (tm.tm_mday != given.tm_mday || tm.tm_mon != given.tm_mon - 1 || tm.tm_hour != given.tm_hour ||
      tm.tm_min != given.tm_min || given.tm_sec > 59)
    return std::nullopt;
  return tm;
}

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  // localtime_r fills the caller's own tm instead of shared static storage.
  localtime_r(&now, &tm);
  return tm;
}

}  // namespace

TRB_20::TRB_20() : TBaseMachine(kRb20ProgId) {}

// Resets the error state to metNOTHING with no text after each successful command.
void TRB_20::succeeded() { setLastError(machine::metNOTHING, ""); }

// Returns false so that callers can return its result directly.
bool TRB_20::communicationFailed() {
  setLastError(machine::metCOMMFAIL, kCommFailText);
  return false;
}

// Every file problem carries the same code and text, whatever the argument says.
bool TRB_20::fileFailed(const std::string&) {
  setLastError(machine::metFILEREADERROR, kFileErrorText);
  return false;
}

// With no library text this falls back to the plain file error. Otherwise the library's joined
// messages follow the file error text after " : ".
bool TRB_20::recordsNotSaved(const std::string& libraryText) {
  if (libraryText.empty()) return fileFailed("record file not saved");
  setLastError(machine::metFILEREADERROR, std::string(kFileErrorText) + " : " + libraryText);
  return false;
}

bool TRB_20::DoCollectData(std::int32_t macNo, const std::string& filePath) {
  const std::string expected = recordFilePath();
  std::error_code ec;
  // A record file left by an earlier download would be read as this download's records, so it is
  // removed first. If removal fails, the command stops.
  if (auto stale = findRecordFile(expected); stale && !std::filesystem::remove(*stale, ec))
    return fileFailed("stale record file");

  // The collector lives across the download, so any messages the library shows during _DOWNLOAD
  // are gathered in told.
  LibraryMessages told;
  if (_DOWNLOAD(macNo, ComNo()) != TERMLINK_OK) return communicationFailed();
  switch (_GETLASTERROR()) {
    case TERMLINK_ERR_NONE: break;
    // No records still counts as success, and in that case the caller's file is neither created
    // nor changed.
    case TERMLINK_ERR_NO_RECORDS: succeeded(); return true;  // nothing to collect
    case TERMLINK_ERR_BACKUP_FOLDER:
    case TERMLINK_ERR_SAVE_FILE: return recordsNotSaved(told.text());
    default: return communicationFailed();  // the download broke off
  }

  const auto recordPath = findRecordFile(expected);
  if (!recordPath) return fileFailed("no record file");
  try {
    std::ifstream records(*recordPath, std::ios::binary);
    if (!records) return fileFailed("record file unreadable");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(records, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The first blank line ends the records, and anything after it is ignored.
      if (line.find_first_not_of(" \t") == std::string::npos) break;
      lines.push_back(toDriverLine(line));
    }
    records.close();
    // When no lines were read, the caller's file is left as it was.
    if (!lines.empty()) {
      std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
      for (const auto& l : lines) out << l << "\r\n";
      out.close();
      if (!out) return fileFailed("cannot write " + filePath);
    }
    // This overload throws filesystem_error on failure, which the catch below turns into a file
    // error.
    std::filesystem::remove(*recordPath);
  } catch (const std::exception& e) {
    return fileFailed(e.what());
  }
  succeeded();
  return true;
}

bool TRB_20::DoSetDateTime(std::int32_t macNo, const std::string& macDateTime, bool useSysDT) {
  const auto t = useSysDT ? std::optional<std::tm>(localNow()) : parseDateTime(macDateTime);
  // Date text that fails to parse is reported with the communication failure code.
  if (!t) return communicationFailed();
  // tm_wday counts Sunday as 0, but the terminal is sent 1 to 7 with Sunday as 7. mktime fills
  // tm_wday for parsed text, and localtime_r fills it for the system time.
  const int weekday = t->tm_wday == 0 ? 7 : t->tm_wday;
  // The whole year: the library sends new-type terminals year - 2000 and
  // old-type terminals the year's low byte, as each expects.
  const int year = t->tm_year + 1900;
  if (_SETTIME(macNo, ComNo(), year, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, weekday) != TERMLINK_OK)
    return communicationFailed();
  succeeded();
  return true;
}

bool TRB_20::DoDownLoadPerData(std::int32_t macNo, const std::shared_ptr<IStafItems>& stafs) {
  // Only the low byte of the machine number is passed on, so 257 becomes 1.
  if (!sendRoster(macNo & 0xFF, ComNo(), stafs)) return communicationFailed();
  succeeded();
  return true;
}

}  // namespace velmora::drivers::rb20
