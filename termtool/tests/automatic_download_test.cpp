// Automatic download every N minutes and once a day, on a test clock.
#include "download_page_fixture.h"

namespace termtool::testing {
namespace {

// One serial terminal is ticked; downloads counts only the calls recorded as _DOWNLOADS(1,1).
class IntervalMode : public DownloadPageTest {
 protected:
  IntervalMode() { view.ticked = {kSerial1}; }
  int downloads() const { return static_cast<int>(std::count(termlink.calls.begin(), termlink.calls.end(), "_DOWNLOADS(1,1)")); }
};

TEST_F(IntervalMode, IntervalsBelowTwoMinutesAreRefused) {
  // Values below two minutes, zero and negatives included, are each refused the same way: a
  // warning, the field reset to 2 and focused, and the box unticked.
  for (const char* minutes : {"1", "0", "-5"}) {
    view.minutes = minutes;
    view.intervalTicked = true;
    dialogs.shown.clear();
    page.intervalBoxClicked(true);
    EXPECT_EQ(dialogs.shown, Lines{"警告: 最小间隔时间2分钟！"}) << minutes;
    EXPECT_EQ(view.minutes, "2");
    EXPECT_TRUE(view.minutesFocused);
    EXPECT_FALSE(view.intervalTicked);
    EXPECT_FALSE(page.automatic().on());
  }
  // Ten minutes with no download show that no refused value left a timer running.
  clock.advanceSeconds(600);
  EXPECT_EQ(downloads(), 0);
}

TEST_F(IntervalMode, DownloadsEveryNMinutesWithThePauseAfterEach) {
  view.minutes = "3";
  page.intervalBoxClicked(true);
  EXPECT_FALSE(enabled(DownloadControl::Download));
  EXPECT_FALSE(enabled(DownloadControl::DownAll));
  EXPECT_FALSE(enabled(DownloadControl::Realtime));
  EXPECT_TRUE(enabled(DownloadControl::DeleteAll));

  // With 3 minutes, 179 s pass without a download and the 180th second brings the first.
  clock.advanceSeconds(3 * 60 - 1);
  EXPECT_EQ(downloads(), 0);
  clock.advanceSeconds(1);
  EXPECT_EQ(downloads(), 1);
  EXPECT_TRUE(dialogs.shown.empty()) << "automatic downloads do not ask";
  EXPECT_FALSE(enabled(DownloadControl::Download)) << "the mode keeps owning the button";
  // The next one after the pause (60 s) and another interval.
  clock.advanceSeconds(60 + 3 * 60 - 1);
  EXPECT_EQ(downloads(), 1);
  clock.advanceSeconds(1);
  EXPECT_EQ(downloads(), 2);

  // Unticking returns the Download button, and an hour then passes with no further download.
  page.intervalBoxClicked(false);
  EXPECT_TRUE(enabled(DownloadControl::Download));
  clock.advanceSeconds(3600);
  EXPECT_EQ(downloads(), 2);
}

TEST_F(IntervalMode, MinutesThatAreNotANumberMeanTwo) {
  // A minute text that is not a number is taken as two, so the first download comes after 120 s.
  view.minutes = "abc";
  page.intervalBoxClicked(true);
  EXPECT_TRUE(page.automatic().on());
  clock.advanceSeconds(120);
  EXPECT_EQ(downloads(), 1);
}

TEST_F(IntervalMode, TickingOneModeClearsTheOther) {
  // Both directions are checked: ticking interval unticks daily in the view, then ticking daily
  // unticks interval.
  page.dailyBoxClicked(true);
  view.dailyTicked = true;
  page.intervalBoxClicked(true);
  EXPECT_FALSE(view.dailyTicked);
  EXPECT_EQ(page.automatic().mode(), AutomaticDownload::Mode::Interval);
  view.intervalTicked = true;
  page.dailyBoxClicked(true);
  EXPECT_FALSE(view.intervalTicked);
  EXPECT_EQ(page.automatic().mode(), AutomaticDownload::Mode::Daily);
}

class DailyMode : public DownloadPageTest {
 protected:
  // The clock starts at 09:59:00, and the daily time has blanks around it that must not stop it
  // matching 10:00.
  DailyMode() : DownloadPageTest(Options{ManualClock(9, 59, 0), "开始下载...", std::nullopt}) {
    view.ticked = {kSerial1};
    view.dailyTime = " 10:00 ";
  }
  // Here every recorded library call counts, not only _DOWNLOADS.
  int downloads() const { return static_cast<int>(termlink.calls.size()); }
};

TEST_F(DailyMode, DownloadsOnceWithinTheSetMinute) {
  view.records = {"shown before"};
  view.messages = {"noted before"};
  status.panels[0] = "panel before";
  page.dailyBoxClicked(true);

  clock.advanceSeconds(40);  // 09:59:40
  EXPECT_EQ(downloads(), 0);
  EXPECT_EQ(view.records, Lines{"shown before"}) << "a tick outside the minute changes nothing";
  EXPECT_EQ(view.messages, Lines{"noted before"});
  EXPECT_EQ(status.panels[0], "panel before");
  EXPECT_FALSE(enabled(DownloadControl::Download));

  clock.advanceSeconds(40);  // 10:00:20
  EXPECT_EQ(downloads(), 1);
  EXPECT_TRUE(dialogs.shown.empty());
  clock.advanceSeconds(24 * 3600 - 80);  // until 09:59:00 the next day
  EXPECT_EQ(downloads(), 1);
  // Sixty more seconds reach 10:00 the next day, so the second download falls in the set minute
  // again.
  clock.advanceSeconds(60);
  EXPECT_EQ(downloads(), 2);
}

TEST_F(DailyMode, NoTickedTerminalSwitchesTheModeOff) {
  // With nothing ticked, the mode stays silent until its minute comes, then warns once and
  // switches itself off.
  view.ticked.clear();
  view.dailyTicked = true;
  page.dailyBoxClicked(true);
  clock.advanceSeconds(40);
  EXPECT_TRUE(dialogs.shown.empty()) << "outside the minute nothing is said";
  clock.advanceSeconds(40);
  EXPECT_EQ(dialogs.shown, Lines{"警告: 请选择操作机号！"});
  EXPECT_FALSE(view.dailyTicked);
  EXPECT_FALSE(page.automatic().on());
  EXPECT_TRUE(enabled(DownloadControl::Download));
  // A whole further day brings no second warning, since the mode is off.
  clock.advanceSeconds(24 * 3600);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(DailyMode, TicksWhileRealtimeRunsAreLeftAlone) {
  page.dailyBoxClicked(true);
  page.realtimeClicked();  // the button belongs to the mode
  // While the daily mode owns the button, the click starts nothing.
  EXPECT_FALSE(page.realtimeRunning());
  page.dailyBoxClicked(false);
  page.realtimeClicked();
  ASSERT_TRUE(page.realtimeRunning());
  // The mode is switched on while real-time runs. The 120 s from 09:59:00 cross the set minute of
  // 10:00, yet no stored download is made.
  page.dailyBoxClicked(true);
  clock.advanceSeconds(120);
  EXPECT_EQ(std::count(termlink.calls.begin(), termlink.calls.end(), "_DOWNLOADS(1,1)"), 0);
  EXPECT_TRUE(enabled(DownloadControl::Realtime)) << "real-time download can still be stopped";
}

}  // namespace
}  // namespace termtool::testing
