// Real-time download: start, the record filter, stop, and the LAN
// connection.
#include "download_page_fixture.h"

namespace termtool::testing {
namespace {

// tick() moves the fixture's clock on by view.seconds, so each call lets one real-time interval
// pass.
class Realtime : public DownloadPageTest {
 protected:
  void tick() { clock.advanceSeconds(view.seconds); }
};

// There are three refusals, in order: nothing ticked, two terminals ticked, and a modem terminal.
// None of them starts real-time download.
TEST_F(Realtime, TakesExactlyOneTickedTerminal) {
  page.realtimeClicked();
  view.ticked = {kSerial1, kLan};
  page.realtimeClicked();
  view.ticked = {kModem};
  page.realtimeClicked();
  EXPECT_EQ(dialogs.shown,
            (Lines{"警告: 请选择操作机号！", "警告: 实时下载只能选择一台机器！", "警告: 不支持该机器类型！"}));
  EXPECT_FALSE(page.realtimeRunning());
}

// Terminal 2 is polled with _REALDOWNLOAD(2,1). Of the five answer lines, the empty one, the
// all-zero one and the blank one are dropped. Only the two lines with data reach the record pane.
TEST_F(Realtime, SerialTerminalShowsRecordsButNotTheEmptyAnswers) {
  view.ticked = {kSerial2};
  view.records = {"old"};
  termlink.lines["_REALDOWNLOAD(2,1)"] = {"", "00000000000000000000", "000000000008:052024051402",
                                          "   ", "0000806157202405140805002"};
  // Starting asks for confirmation, then clears the earlier records and swaps the button caption
  // to the stop text.
  page.realtimeClicked();
  EXPECT_EQ(dialogs.shown, Lines{"确认: 开始实时下载 ? "});
  EXPECT_EQ(view.realtimeCaption, "停止实时下载(&D)");
  EXPECT_TRUE(view.records.empty());
  // While real-time download runs, every other download control is disabled, and closing the page
  // is refused with the real-time text.
  for (auto c : {DownloadControl::Download, DownloadControl::DeleteAll, DownloadControl::Find,
                 DownloadControl::ExportReal, DownloadControl::DownAll, DownloadControl::TerminalList}) {
    EXPECT_FALSE(enabled(c)) << static_cast<int>(c);
  }
  EXPECT_TRUE(enabled(DownloadControl::Realtime));
  EXPECT_EQ(page.closeRefusal(), std::optional<std::string>("实时下载中，请先停止实时下载！"));

  // Five ticks give five library calls, one per interval.
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(termlink.calls.size(), 5u);
  EXPECT_EQ(view.records, (Lines{"000000000008:052024051402", "0000806157202405140805002"}));
  // The count panel counts only the kept records, two here, not the five answers.
  tick();
  EXPECT_EQ(status.panels[0], "实时下载中...");
  EXPECT_EQ(status.panels[1], "实时记录数: 2");
}

// A stop click only asks for the stop. The run flag and caption stay until the next tick, though
// the terminal list is enabled at once. That tick makes no call and ends the run. Sixty further
// seconds bring no calls, so the timer is gone.
TEST_F(Realtime, StopIsCarriedOutByTheNextTick) {
  view.ticked = {kSerial1};
  page.realtimeClicked();
  tick();
  page.realtimeClicked();
  EXPECT_TRUE(page.realtimeRunning());
  EXPECT_TRUE(enabled(DownloadControl::TerminalList));
  EXPECT_EQ(view.realtimeCaption, "停止实时下载(&D)");
  const auto callsBefore = termlink.calls.size();
  tick();
  EXPECT_EQ(termlink.calls.size(), callsBefore);
  EXPECT_FALSE(page.realtimeRunning());
  EXPECT_EQ(view.realtimeCaption, "开始实时下载");
  EXPECT_EQ(status.panels[0], "");
  EXPECT_TRUE(enabled(DownloadControl::Download));
  EXPECT_FALSE(page.closeRefusal());
  clock.advanceSeconds(60);
  EXPECT_EQ(termlink.calls.size(), callsBefore);
}

// _LANREALINI answers {7, 0}. The first value, 7, becomes the argument of each _LANREALDATA call
// and of the _LANCLOSESOCK call, which the stop tick makes in place of a read.
TEST_F(Realtime, LanTerminalKeepsItsConnectionUntilStopped) {
  view.ticked = {kLan};
  view.seconds = 5;
  termlink.answers["_LANREALINI(127.0.7.1)"] = {7, 0};
  termlink.lines["_LANREALDATA(7)"] = {"000080615708:052024051401"};
  page.realtimeClicked();
  tick();
  tick();
  page.realtimeClicked();
  tick();
  EXPECT_EQ(termlink.calls,
            (Lines{"_LANREALINI(127.0.7.1)", "_LANREALDATA(7)", "_LANREALDATA(7)", "_LANCLOSESOCK(7)"}));
  EXPECT_EQ(view.records, Lines{"000080615708:052024051401"});
}

// With no connection from _LANREALINI, each tick asks by address with _LANREALDOWNLOAD. The stop
// tick makes no close call because there is nothing to close.
TEST_F(Realtime, LanTerminalWithoutAConnectionIsAskedEachTime) {
  view.ticked = {kLan};
  page.realtimeClicked();  // _LANREALINI answers 0
  tick();
  page.realtimeClicked();
  tick();
  EXPECT_EQ(termlink.calls, (Lines{"_LANREALINI(127.0.7.1)", "_LANREALDOWNLOAD(127.0.7.1)"}));
}

// A negative answer shows the offline message and leaves the page idle. The later tick makes no
// call, so no timer was started.
TEST_F(Realtime, UnreachableLanTerminalDoesNotStart) {
  view.ticked = {kLan};
  termlink.answers["_LANREALINI(127.0.7.1)"] = {-1, -3};
  page.realtimeClicked();
  EXPECT_EQ(view.messages, Lines{"考勤机未开机或连接错误！"});
  EXPECT_FALSE(page.realtimeRunning());
  EXPECT_EQ(view.realtimeCaption, "开始实时下载");
  EXPECT_TRUE(enabled(DownloadControl::Download));
  tick();
  EXPECT_EQ(termlink.calls.size(), 1u);
}

// Declining keeps the old records, so the pane is cleared only after the operator agrees.
TEST_F(Realtime, DeclinedStartChangesNothing) {
  view.ticked = {kSerial1};
  view.records = {"kept"};
  dialogs.answer = false;
  page.realtimeClicked();
  EXPECT_FALSE(page.realtimeRunning());
  EXPECT_EQ(view.records, Lines{"kept"});
}

}  // namespace
}  // namespace termtool::testing
