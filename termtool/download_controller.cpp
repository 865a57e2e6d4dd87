/*
 * Runs the record download page: each button handler checks that no batch or real-time download is
 * running, asks the operator, turns the ticked list entries into BatchTargets and hands a job to
 * the TermlinkWorker. The job runs with a GuiReport, which posts each display change back through
 * the worker's toGui, and the done step clears batchRunning_ and refreshes the controls.
 * AutomaticDownload and RealtimeDownload share the view and call refreshControls when their state
 * changes, so the enabled buttons follow batchRunning_, the real-time state and the automatic
 * mode.
 */
#include "termtool/download_controller.h"

#include <sys/stat.h>

#include "platform/host_folder.h"
#include "termlink/record_location.h"
#include "termlink/termlink.h"
#include "termtool/record_files.h"
#include "termtool/texts.h"

namespace termtool {

// Hands what a job shows to the window's thread, in order.
class DownloadController::GuiReport : public BatchReport {
 public:
  explicit GuiReport(DownloadController& page) : page_(page) {}

  // The terminal is captured by value, so the posted step sets current_ and the status panel from
  // this copy and not from state the job keeps changing.
  void makeCurrent(const CurrentTerminal& terminal) override {
    post([terminal](DownloadController& p) {
      p.current_ = terminal;
      p.status_.setPanel(1, terminal.panelText());
    });
  }
  void status(int panel, const std::string& text) override {
    post([panel, text](DownloadController& p) { p.status_.setPanel(panel, text); });
  }
  void message(const std::string& line) override {
    post([line](DownloadController& p) { p.view_.appendMessage(line); });
  }
  void clearRecords() override {
    post([](DownloadController& p) { p.view_.clearRecords(); });
  }
  void showRecords(const std::vector<std::string>& lines) override {
    post([lines](DownloadController& p) { p.view_.showRecords(lines); });
  }
  void appendRecord(const std::string& line) override {
    post([line](DownloadController& p) { p.view_.appendRecord(line); });
  }

 private:
  template <typename Step>
  void post(Step step) {
    // Each step captures its data by value and the page by reference, so the controller must
    // outlive every step still waiting to run.
    page_.worker_.toGui([&page = page_, step] { step(page); });
  }
  DownloadController& page_;
};

// automatic_ ticks start an automatic Download, and both automatic_ and realtime_ report state
// changes through refreshControls; both are declared after the references and batchRunning_, so
// those are initialised before they are built.
DownloadController::DownloadController(DownloadPageSetup setup, TermlinkWorker& worker, Clock& clock,
                                       DownloadView& view, StatusPanels& status, Dialogs& dialogs,
                                       CurrentTerminal& current, PageSettings& settings)
    : setup_(std::move(setup)),
      worker_(worker),
      clock_(clock),
      view_(view),
      status_(status),
      dialogs_(dialogs),
      current_(current),
      settings_(settings),
      automatic_(
          clock, view, dialogs, [this] { download(Batch::Download, true); }, [this] { refreshControls(); }),
      realtime_(worker, clock, view, status, [this] { refreshControls(); }) {}

void DownloadController::start() {
  view_.setRealtimeCaption(texts::kRealtimeStart);
  refreshControls();
}

// While a batch runs nothing else may start; while real-time download runs
// only its own button (to stop) is live; the automatic modes own the
// download and real-time buttons.
void DownloadController::refreshControls() {
  const bool batch = batchRunning_;
  const bool realtime = realtime_.running();
  const bool automatic = automatic_.on();
  view_.setEnabled(DownloadControl::Download, !batch && !realtime && !automatic);
  view_.setEnabled(DownloadControl::DownAll, !batch && !realtime && !automatic);
  // Real-time stays live while it runs so that it can be pressed again to stop, and is disabled in
  // an automatic mode only while real-time download is idle.
  view_.setEnabled(DownloadControl::Realtime, !batch && (realtime || !automatic));
  view_.setEnabled(DownloadControl::DeleteAll, !batch && !realtime);
  view_.setEnabled(DownloadControl::Find, !batch && !realtime);
  view_.setEnabled(DownloadControl::ExportReal, !batch && !realtime);
  // The terminal list unlocks once a stop has been requested, before real-time download has
  // actually ended.
  view_.setEnabled(DownloadControl::TerminalList, !realtime || realtime_.stopRequested());
}

std::vector<BatchTarget> DownloadController::targetsOf(const std::vector<std::string>& entries) const {
  std::vector<BatchTarget> targets;
  // Works on a copy so that selecting each entry in turn leaves the page's current terminal
  // untouched; unsupported entries inherit the previous entry's link and numbers from the copy.
  CurrentTerminal terminal = current_;
  for (const auto& entry : entries) {
    const EntryKind kind = terminal.select(entry, true);
    BatchTarget target{terminal, kind == EntryKind::Serial || kind == EntryKind::Lan, terminal.label()};
    // label() would show numbers carried over from an earlier entry, so unsupported entries are
    // named by their own machine field, or 1 when it is not a number.
    if (!target.supported) target.label = std::to_string(numberOr(splitEntry(terminal.entry).machine, 1));
    targets.push_back(target);
  }
  return targets;
}

void DownloadController::runBatch(std::function<void(Termlink&, BatchReport&)> job, std::function<void()> done) {
  // Set before the job is queued, so the controls are disabled and every handler's guard refuses a
  // second batch until the done step clears it.
  batchRunning_ = true;
  refreshControls();
  worker_.run(
      [this, job = std::move(job)](Termlink& termlink) {
        GuiReport report(*this);
        job(termlink, report);
      },
      [this, done = std::move(done)] {
        // done runs with batchRunning_ already false, and the controls are refreshed after it so
        // that they reflect any mode change it makes.
        batchRunning_ = false;
        if (done) done();
        refreshControls();
      });
}

// A click while an automatic mode is on counts as automatic: no confirmation, and in daily mode
// nothing happens outside the set minute.
void DownloadController::downloadClicked() { download(Batch::Download, automatic_.on()); }

void DownloadController::downAllClicked() { download(Batch::DownAll, false); }

void DownloadController::download(Batch batch, bool automatic) {
  if (batchRunning_ || realtime_.running()) return;
  // A daily tick outside the set minute leaves the page as it is.
  if (automatic && !automatic_.dueNow()) return;
  const std::vector<std::string> ticked = view_.tickedEntries();
  if (ticked.empty()) {
    dialogs_.warn(texts::kSelectTerminals);
    automatic_.switchOffDaily();
    return;
  }
  // Timers are held before the confirmation dialog; if the operator declines, downloadEnded starts
  // the pause timer again.
  automatic_.holdTimers();
  status_.setPanel(0, "");
  status_.setPanel(1, "");
  view_.clearRecords();
  view_.clearMessages();
  // Download All always asks; a plain download asks only when not automatic, so an automatic tick
  // starts without a dialog.
  const bool ask = batch == Batch::DownAll || !automatic;
  if (ask && !dialogs_.confirm(std::string(texts::kDownloadButton) + texts::kAskSuffix)) {
    automatic_.downloadEnded();
    return;
  }
  const DownloadTexts shownTexts{
      setup_.startingText,
      setup_.unshownText.value_or(batch == Batch::DownAll ? texts::kUnshownFileDownAllDefault
                                                          : texts::kUnshownFileDefault)};
  // The tool shows the record file of its own folder, wherever KQTXTPATH
  // points; when the library wrote elsewhere the page says the file is not
  // there.
  const std::string recordFile = termlink::recordFileIn(setup_.hostFolder);
  runBatch(
      [this, batch, targets = targetsOf(ticked), shownTexts, recordFile](Termlink& termlink, BatchReport& report) {
        if (batch == Batch::DownAll) downloadAll(termlink, clock_, targets, shownTexts, recordFile, report);
        else downloadStored(termlink, clock_, targets, shownTexts, recordFile, report);
      },
      [this] { automatic_.downloadEnded(); });
}

void DownloadController::deleteAllClicked() {
  if (batchRunning_ || realtime_.running()) return;
  const std::vector<std::string> ticked = view_.tickedEntries();
  if (ticked.empty()) {
    dialogs_.warn(texts::kSelectTerminals);
    return;
  }
  std::string names;
  // Example: ticked " A " and "B" give names "A, B".
  for (const auto& entry : ticked) names += (names.empty() ? "" : ", ") + trimmed(entry);
  if (!dialogs_.confirm(std::string(texts::kDeleteAllButton) + ":" + names + texts::kAskSuffix)) return;
  runBatch([targets = targetsOf(ticked)](Termlink& termlink, BatchReport& report) {
    clearStored(termlink, targets, texts::kDeleteAllButton, report);
  });
}

void DownloadController::findClicked() {
  if (batchRunning_ || realtime_.running()) return;
  const auto chosen = dialogs_.openFile(texts::kImportFilter, setup_.hostFolder);
  if (!chosen) return;
  struct stat st {};
  if (::stat(chosen->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Shared between the job and the done step; the result stays TERMLINK_FAILED until converFile
  // sets it.
  auto result = std::make_shared<int>(TERMLINK_FAILED);
  auto lines = std::make_shared<std::optional<std::vector<std::string>>>();
  const std::string path = *chosen;
  runBatch(
      [path, result, lines](Termlink& termlink, BatchReport&) {
        const std::string folder = velmora::platform::folderOf(path);
        *result = termlink.converFile(folder, path.substr(folder.size()));
        if (*result == TERMLINK_OK) *lines = readLines(convertedPath(path));
      },
      [this, result, lines] {
        if (*result == TERMLINK_OK) {
          view_.clearRecords();
          view_.clearMessages();
          // When readLines gives nothing, the views stay cleared and only the success message
          // follows.
          if (*lines) view_.showRecords(**lines);
        }
        dialogs_.inform(*result == TERMLINK_OK ? texts::kSucceeded : texts::kFailed);
      });
}

void DownloadController::exportClicked() {
  const std::vector<std::string> lines = view_.recordLines();
  bool empty = true;
  // Export is refused when every line is blank after trimming, which includes having no lines at
  // all.
  for (const auto& line : lines) empty = empty && trimmed(line).empty();
  if (empty) {
    dialogs_.warn(texts::kNothingToExport);
    return;
  }
  const auto chosen = dialogs_.saveFile(texts::kExportFilter, setup_.hostFolder);
  if (!chosen) return;
  if (writeLines(exportPath(*chosen), lines)) dialogs_.inform(texts::kExported);
  else dialogs_.error(texts::kFailed);
}

void DownloadController::realtimeClicked() {
  const std::vector<std::string> ticked = view_.tickedEntries();
  if (ticked.empty()) {
    dialogs_.warn(texts::kSelectTerminals);
    return;
  }
  // These checks come before the stop request, so stopping also needs exactly one ticked entry.
  if (ticked.size() > 1) {
    dialogs_.warn(texts::kRealtimeOneTerminal);
    return;
  }
  if (realtime_.running()) {
    realtime_.requestStop();
    return;
  }
  // A new real-time start is ignored without a message while a batch runs or an automatic mode is
  // on.
  if (batchRunning_ || automatic_.on()) return;
  CurrentTerminal terminal = current_;
  const EntryKind kind = terminal.select(ticked.front(), true);
  if (kind != EntryKind::Serial && kind != EntryKind::Lan) {
    dialogs_.warn(texts::kMachineTypeNotSupported);
    return;
  }
  // current_ changes only after the kind check, and it stays changed even if the operator then
  // declines the confirmation.
  current_ = terminal;
  status_.setPanel(1, current_.panelText());
  if (!dialogs_.confirm(std::string(texts::kRealtimeStart) + texts::kAskSuffix)) return;
  realtime_.start(current_);
}

void DownloadController::formatChosen(int index) {
  // Negative indexes mean no choice and are ignored; any other index is stored and written through
  // at once.
  if (index >= 0) settings_.saveRecordFormat(index);
}

std::optional<std::string> DownloadController::closeRefusal() const {
  // Real-time download is checked first, so its text wins when both would apply.
  if (realtime_.running()) return std::string(texts::kCloseDuringRealtime);
  if (batchRunning_) return std::string(texts::kCloseDuringDownload);
  return std::nullopt;
}

}  // namespace termtool
