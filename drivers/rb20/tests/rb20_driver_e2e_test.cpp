// The RB20 driver through IMachine, as application software calls it,
// against simulated terminals of both generations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "automation/object_creation.h"
#include "machine/class_factory.h"
#include "machine/collections.h"
#include "machine/tx_error.h"
#include "rb20_fixture.h"

using namespace velmora::machine;

namespace {

// Builds a staff list in the order given, each pair becoming one person with that card number and
// name; the roster tests pass it straight to DownLoadPerData.
std::shared_ptr<IStafItems> staff(std::initializer_list<std::pair<std::int64_t, const char*>> people) {
  auto list = createInstance<IStafItems>();
  for (const auto& [card, name] : people) {
    auto person = list->Add();
    person->setCardNo(card);
    person->setStafName(name);
  }
  return list;
}

class Rb20 : public Rb20Fixture {};

}  // namespace

// Checks the capabilities and the registry entry velreg wrote in the fixture's SetUp: the driver
// can collect, set the clock and send names but cannot read the clock, and its key under "1011"
// has use232 set.
TEST_F(Rb20, RegistersAsTheRb20Model) {
  EXPECT_EQ(machine_->MachineType(), 1711);
  EXPECT_TRUE(machine_->CanCollectData());
  EXPECT_TRUE(machine_->CanSetDateTime());
  EXPECT_TRUE(machine_->CanDownLoadPerData());
  EXPECT_FALSE(machine_->CanGetDateTime());
  const auto key = velmora::drivers::readDriverKey(store_.store().read(), "1011");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->name, "RB20");
  EXPECT_EQ(key->description, "奥维达讯LM新版考勤机");
  EXPECT_EQ(key->manufacturerName, "奥维达讯");
  EXPECT_EQ(key->manufacturerId, "10");
  EXPECT_TRUE(key->use232);
}

TEST_F(Rb20, CollectsRecordLinesFromBothGenerations) {
  // The last argument is the punch's flag byte; as the expected lines show, 0x40 ends a line in 2,
  // 0x80 in 1 and 0 in 0.
  addPunch(kNewType, 806157, {2007, 4, 18, 8, 5, 0, 3}, 0x40);
  addPunch(kNewType, 4000000000u, {2026, 12, 13, 17, 30, 0, 0}, 0);
  addPunch(kOldType, 4660, {2012, 1, 2, 7, 59, 0, 1}, 0x80);
  struct Case { int machine; std::vector<std::string> lines; };
  const Case cases[] = {
      {kNewType, {"000080615708:0520070418012", "400000000017:3020261213010"}},
      {kOldType, {"000000466007:5920120102021"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    // Each terminal gets its own output file, so one machine's lines never mix with the other's.
    const std::string out = home_.path() + "collected" + std::to_string(c.machine) + ".txt";
    ASSERT_TRUE(machine_->CollectData(c.machine, out)) << machine_->LastErrorStr();
    EXPECT_EQ(machine_->LastError(), metNOTHING);
    const auto lines = linesOf(out);
    EXPECT_EQ(lines, c.lines);
    for (const auto& line : lines) {
      auto record = machine_->ParseRecord(line);
      ASSERT_NE(record, nullptr);
      // A line is a 10-digit card, a 5-character time, an 8-digit date, the 2-digit machine number
      // at offset 23 and one in/out digit: card 806157 at 08:05 on 2007-04-18 from terminal 1 with
      // flag 0x40 reads 0000806157, 08:05, 20070418, 01, 2.
      EXPECT_EQ(record->MacNo(), std::stoi(line.substr(23, 2)));
    }
    // The library's record file is gone again.
    EXPECT_FALSE(std::filesystem::exists(home_.path() + "KQREC.TXT"));
  }
}

// A terminal with no punches still answers true but leaves no output file, and a record file in
// the host folder is removed even when its name is in lower case.
TEST_F(Rb20, TerminalWithoutRecordsGivesTrueAndNoFile) {
  const std::string out = home_.path() + "collected.txt";
  std::ofstream(home_.path() + "kqrec.txt") << "stale line\r\n";  // from an earlier run, other case
  for (int machine : {kNewType, kOldType}) {
    EXPECT_TRUE(machine_->CollectData(machine, out)) << machine_->LastErrorStr();
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "kqrec.txt"));
}

TEST_F(Rb20, CommunicationFailuresAnswer2001) {
  const std::string out = home_.path() + "collected.txt";
  EXPECT_FALSE(machine_->CollectData(9, out));  // nobody answers machine 9
  EXPECT_EQ(machine_->LastError(), metCOMMFAIL);
  EXPECT_EQ(machine_->LastErrorStr(), "通讯错误");

  // A download that started but did not come to a good end.
  for (int i = 0; i < 3; ++i) addPunch(kNewType, 100 + i, {2020, 1, 1, 8, 0, 0, 3});
  // Spoiling a single check value is enough to fail the whole download; the output file is then
  // not written at all.
  terminal(kNewType).faults().wrong_check_values.arm(1);
  EXPECT_FALSE(machine_->CollectData(kNewType, out));
  EXPECT_EQ(machine_->LastError(), metCOMMFAIL);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(terminal(kNewType).snapshot().records.records.size(), 3u);  // still on the terminal
}

TEST_F(Rb20, SetsTheClockOfBothGenerations) {
  for (int machine : {kNewType, kOldType}) {
    // The seventh field of the stored time is the weekday, which the driver must work out from the
    // date since the text carries none.
    ASSERT_TRUE(machine_->SetDateTime(machine, "2026-12-13 09:30:15", false)) << machine;
    const velsim::DateTime set = terminal(machine).snapshot().clock.last_set();
    EXPECT_EQ(set, (velsim::DateTime {2026, 12, 13, 9, 30, 15, 0})) << machine;  // a Sunday
  }
  // With the flag set the empty text is accepted, unlike the same empty text without it below;
  // only the year of what the terminal got is checked.
  EXPECT_TRUE(machine_->SetDateTime(kNewType, "", true));
  EXPECT_EQ(terminal(kNewType).snapshot().clock.last_set().year, 2026);

  // Empty text, text that is no date, a day February does not have, and a date without its time
  // each answer false with metCOMMFAIL, the same code as a line failure.
  for (const char* bad : {"", "yesterday", "2026-02-30 10:00:00", "2026-12-13"}) {
    EXPECT_FALSE(machine_->SetDateTime(kNewType, bad, false)) << bad;
    EXPECT_EQ(machine_->LastError(), metCOMMFAIL) << bad;
  }
}

TEST_F(Rb20, SendsTheStaffListToTheNameList) {
  // Card 1 is not in the list sent, so its entry can only be gone afterwards if the name list was
  // cleared.
  terminal(kNewType).update([](velsim::TerminalState& s) { s.rosters.names[1] = velsim::Bytes(8, 'x'); });
  ASSERT_TRUE(machine_->DownLoadPerData(kNewType, staff({{806157, "张三李四王"}, {42, "Li"}})));
  const auto names = terminal(kNewType).snapshot().rosters.names;
  ASSERT_EQ(names.size(), 2u);  // the list was cleared first
  // Five two-byte characters make 10 bytes, cut to the first 8; "Li" takes 2 bytes and the other 6
  // of the entry are filled with 0xFF.
  EXPECT_EQ(names.at(806157), (velsim::Bytes {0xD5, 0xC5, 0xC8, 0xFD, 0xC0, 0xEE, 0xCB, 0xC4}));
  EXPECT_EQ(names.at(42), (velsim::Bytes {'L', 'i', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// The single armed refusal is used up by the first request, the clearing, which alone makes the
// call fail.
TEST_F(Rb20, RefusedRosterAnswers2001) {
  terminal(kNewType).faults().refusals.arm(1);  // the clearing of the name list
  EXPECT_FALSE(machine_->DownLoadPerData(kNewType, staff({{1, "A"}})));
  EXPECT_EQ(machine_->LastError(), metCOMMFAIL);
  EXPECT_EQ(machine_->LastErrorStr(), "通讯错误");
}

TEST_F(Rb20, RosterStopsAfterNineFailedNames) {
  // The name list is cleared; from the transfer's wake-up on, every entry is
  // refused.
  std::thread arm([&] {
    // Waits at most five seconds for the second wake-up frame, then arms enough refusals to refuse
    // every later request while the main call is still running.
    line_.received().wait_until([](const velsim::Traffic& t) { return t.wake_frames.size() >= 2; },
                                std::chrono::seconds(5));
    terminal(kNewType).faults().refusals.arm(1000);
  });
  // With up to three tries a name, the ninth failed attempt passes the limit of 8, which ends the
  // transfer before the fourth name.
  EXPECT_FALSE(machine_->DownLoadPerData(kNewType, staff({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}})));
  arm.join();
  EXPECT_EQ(machine_->LastError(), metCOMMFAIL);
  // Three people failed three times each, the fourth was never tried, and
  // the transfer was ended.
  auto frames = line_.received().new_frames();
  // Counts the frames that add a name; each try of each name is one such frame.
  const auto additions = std::count_if(frames.begin(), frames.end(), [](const velsim::NewFrame& f) {
    return f.body.size() > 3 && f.body[0] == 134 && f.body[2] == 2 && f.body[3] == 10;
  });
  EXPECT_EQ(additions, 9);
  EXPECT_EQ(line_.received().wake_frames().size(), 2u);  // no second pass
}

// Its own process state: nothing of the driver may be loaded yet.
TEST(Rb20Installation, DriverWithoutItsLibraryIsNotCreated) {
  // An installation where librb20new.so went missing after registration.
  TempStore store;
  // A private install folder holds copies of the plugin and the three libraries, so one can be
  // deleted without touching the build tree.
  const std::string folder = store.folder() + "install/";
  std::filesystem::create_directory(folder);
  const std::filesystem::path plugin = RB20DRV_PATH;
  for (const auto& library : {plugin.filename().string(), std::string("librb20new.so"),
                              std::string("libmachine.so"), std::string("libvelautomation.so")})
    std::filesystem::copy_file(plugin.parent_path() / library, folder + library);
  ASSERT_EQ(runVelreg(store, folder + plugin.filename().string()), 0);
  // Deleting librb20new.so after registration leaves a valid key whose plugin can no longer load;
  // createMachine must throw ObjectCreationError for it.
  std::filesystem::remove(folder + "librb20new.so");
  const auto key = velmora::drivers::readDriverKey(store.store().read(), "1011");
  ASSERT_TRUE(key);
  EXPECT_THROW(velmora::drivers::createMachine(store.store(), key->guid), velmora::automation::ObjectCreationError);
}
