/*
 * Runs the record page's batch jobs over a list of targets on the calling thread, reporting every
 * step through a BatchReport. forEachTarget skips unsupported targets with a message and pauses on
 * the given clock between two served targets. It makes each served target current, then runs the
 * job's lambda. Download jobs hand the library's result to showResult, which reports an error,
 * stays silent on zero, or shows the count and the record file's lines. downloadAll first asks the
 * terminal's generation and downloads only from the new type. clearStored passes no clock and so
 * never pauses.
 */
#include "termtool/record_jobs.h"

#include "termlink/termlink.h"
#include "termtool/record_files.h"
#include "termtool/texts.h"

namespace termtool {

namespace {

// Runs `act` for each target the library can serve, pausing between two
// terminals; the others are named in the message pane and skipped.
template <typename Act>
void forEachTarget(const std::vector<BatchTarget>& targets, Clock* clock, BatchReport& report, Act act) {
  bool first = true;
  for (const auto& target : targets) {
    if (!target.supported) {
      report.message(target.label + texts::kErrorArrow + texts::kMachineTypeNotSupported);
      continue;
    }
    // Skipped targets leave first unchanged, so a leading unsupported target causes no wait and
    // the pause falls only between two served ones.
    if (!first && clock != nullptr) clock->pause(kPauseBetweenTerminalsMs);
    first = false;
    report.makeCurrent(target.terminal);
    act(target);
  }
}

void showResult(int result, Termlink& termlink, const BatchTarget& target, const DownloadTexts& shown,
                const std::string& recordFile, BatchReport& report) {
  // A negative result is an error whose text the library gives for its last error code.
  if (result < 0) {
    report.message(target.label + texts::kErrorArrow + termlink.getLastErrorMsg(termlink.getLastError()));
    return;
  }
  // Zero downloaded records leave every pane as it was.
  if (result == 0) return;
  const std::string count = formatText(texts::kDownloadedCount, result);
  report.clearRecords();
  report.status(0, texts::kDownloadComplete);
  report.status(1, count);
  report.message(target.label + texts::kDownloadSucceeded + count);
  // When the record file cannot be read, one line naming the target and the unshown text replaces
  // the record list.
  if (auto lines = readLines(recordFile)) report.showRecords(*lines);
  else report.appendRecord(target.label + shown.unshown);
}

}  // namespace

void downloadStored(Termlink& termlink, Clock& clock, const std::vector<BatchTarget>& targets,
                    const DownloadTexts& shown, const std::string& recordFile, BatchReport& report) {
  forEachTarget(targets, &clock, report, [&](const BatchTarget& target) {
    const CurrentTerminal& t = target.terminal;
    report.status(0, shown.starting);
    const int result = t.lan ? termlink.lanDownloads(t.ip) : termlink.downloads(t.machine, t.port);
    showResult(result, termlink, target, shown, recordFile, report);
  });
}

void downloadAll(Termlink& termlink, Clock& clock, const std::vector<BatchTarget>& targets,
                 const DownloadTexts& shown, const std::string& recordFile, BatchReport& report) {
  forEachTarget(targets, &clock, report, [&](const BatchTarget& target) {
    const CurrentTerminal& t = target.terminal;
    report.status(0, shown.starting);
    const int generation = t.lan ? termlink.lanIsNewOld(t.ip) : termlink.isNewOld(t.machine, t.port);
    // An answer other than the three generation constants passes without any message.
    if (generation == TERMLINK_NO_ANSWER) {
      report.message(formatText(texts::kCommunicationFailed, target.label.c_str()));
    } else if (generation == TERMLINK_OLD_TYPE) {
      report.message(formatText(texts::kFunctionNotSupported, target.label.c_str()));
    } else if (generation == TERMLINK_NEW_TYPE) {
      const int result = t.lan ? termlink.lanDownAllData(t.ip, 0) : termlink.downAllData(t.machine, t.port, 0);
      showResult(result, termlink, target, shown, recordFile, report);
    }
  });
}

void clearStored(Termlink& termlink, const std::vector<BatchTarget>& targets, const std::string& caption,
                 BatchReport& report) {
  forEachTarget(targets, nullptr, report, [&](const BatchTarget& target) {
    const CurrentTerminal& t = target.terminal;
    report.status(0, caption + texts::kBusyEllipsis);
    // The serial machine number is cut to its low byte, e.g. 258 is sent as 2.
    const int result = t.lan ? termlink.lanDeleteRecords(t.ip) : termlink.deleteRecords(t.machine & 0xFF, t.port);
    // Only TERMLINK_OK counts as deleted; every other result is reported as a failure.
    report.message(target.label + texts::kErrorArrow + (result == TERMLINK_OK ? texts::kDeleted : texts::kDeleteFailed));
    report.status(0, "");
  });
}

}  // namespace termtool
