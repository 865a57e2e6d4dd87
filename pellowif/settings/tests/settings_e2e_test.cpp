// The settings exports against simulated clocks: what is set reads back,
// the commands go out as the clocks take them, and the clock's state shows
// what the host set.
#include <cmath>
#include <cstring>

#include "clock_sim_fixture.h"
#include "sim/clock/state_json.h"

namespace pellowif_e2e {
namespace {

using ClockSettings = ClockSimFixture;

// Automation date of a moment.
double dateOf(int y, int mo, int d, int h, int mi, int s) {
  // Days from 1899-12-30, by the civil calendar.
  const auto days = [](int year, int month, int day) {
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the shifted year and the month arithmetic needs no leap case.
    year -= month <= 2;
    // Integer division truncates toward zero, so negative years take off 399 first to land in the
    // 400-year era below them. Each era holds 146097 days.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // This is the day of the shifted year, counted from March 1, with 153/5 spreading the month
    // lengths. March gives (0 + 2) / 5 = 0 and January gives (153 * 10 + 2) / 5 = 306.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // Days into the era are 365 a year, plus a leap day every fourth year, less one every
    // hundredth. The four-hundredth year is covered by whole eras.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant only shifts the count. It cancels in dateOf's subtraction, where only the
    // difference of two days is used.
    return era * 146097 + doe - 719468;
  };
  // Whole days from the epoch day plus the time as a fraction of a day. One day and 12:00:00 after
  // the epoch gives 1 + 43200 / 86400 = 1.5.
  return days(y, mo, d) - days(1899, 12, 30) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// Wire frames end in '!', so matching a frame also proves that nothing, such as a weekday digit,
// follows the text.
Bytes frame(const std::string& text) { return bytes_of(text + "!"); }

TEST_F(ClockSettings, TheClockTimeCarriesTheWeekdayFromOrderTwoAndReadsBack) {
  // Three clocks share one line. The handle from connect(1) talks to clock 1, but the all-clocks
  // command below reaches clock 3 as well.
  start({clock(735, 1), clock(384, 2), clock(735, 3)});
  int h = connect(1);
  ASSERT_GT(h, 0);
  const double sunday = dateOf(2024, 3, 10, 12, 34, 56);

  // Marks where the sent log stands, so sentAfter only looks at frames of this call.
  std::size_t mark = sent().size();
  ASSERT_TRUE(PW(SetClockTime)(h, sunday));
  // The digit after the seconds is the weekday, 0 for this Sunday.
  EXPECT_TRUE(contains(sentAfter(mark), frame("CD202403101234560")));
  double read = 0;
  ASSERT_TRUE(PW(ReadClockTime)(h, &read));
  // Allows up to three seconds between the time set and the time read back.
  EXPECT_NEAR(read, sunday, 3.0 / 86400);
  char text[PW_REPLY_BUFFER] = {};
  ASSERT_TRUE(PW(ReadClockTimeString)(h, text));
  // Compares only the first twelve characters, down to the minute, so passing seconds cannot break
  // the check.
  EXPECT_EQ(std::string(text).substr(0, 12), "202403101234");

  // "CE" goes to every clock of the line, which take it without a word.
  const double later = dateOf(2025, 1, 2, 3, 4, 5);  // a Thursday
  mark = sent().size();
  EXPECT_TRUE(PW(SetPortAllClockTime)(h, later));
  // The weekday digit here is 4, for the Thursday.
  EXPECT_TRUE(contains(sentAfter(mark), frame("CE202501020304054")));
  // Clocks 1 and 3 both record the year, though only clock 1 was connected.
  EXPECT_EQ(clockOnLine(1).snapshot().clock.last_set().year, 2025);
  EXPECT_EQ(clockOnLine(3).snapshot().clock.last_set().year, 2025);

  // A clock of order 1, on a fresh connection (the slot caches its model).
  ASSERT_TRUE(PW(DisConnectClock)(h));
  // connect(2) reaches the model 384 clock, the one of order 1.
  h = connect(2);
  ASSERT_GT(h, 0);
  mark = sent().size();
  ASSERT_TRUE(PW(SetClockTime)(h, sunday));
  // Here '!' follows the seconds at once, so no weekday digit is sent for this order.
  EXPECT_TRUE(contains(sentAfter(mark), frame("CD20240310123456")));
  ASSERT_TRUE(PW(ReadClockTime)(h, &read));  // the clock answers "yyMMddhhnnss"
  EXPECT_NEAR(read, sunday, 3.0 / 86400);
}

TEST_F(ClockSettings, MessagesAreCentredAndNoticesCarryTheirValue) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  std::size_t mark = sent().size();
  // Messages go out as capital hex of their characters, and the clock stores the same text that
  // was framed.
  ASSERT_TRUE(PW(SetClockNormalMessage)(h, "Hello"));
  // "Hello" and one space, five spaces on each side, in capital hex.
  const std::string centred = "2020202020" "48656C6C6F20" "2020202020";
  // 'CH3' comes before 32 hex digits, which make 16 characters in all.
  EXPECT_TRUE(contains(sentAfter(mark), frame("CH3" + centred)));
  EXPECT_EQ(clockOnLine(1).snapshot().settings.messages.at("normal"), centred);

  mark = sent().size();
  // The CR LF pair splits the text into two notice lines, framed 'CHF01' and 'CHF02'. The value 5
  // rides only on the last line, as '0005'.
  ASSERT_TRUE(PW(SetNotification)(h, "AB\r\nCD", 5, 0));
  const std::string pad(28, '0');
  const std::string spaces = "2020202020202020202020202020";
  const Bytes notice = sentAfter(mark);
  // Each line is its two characters in hex followed by 14 spaces, 16 characters in all.
  const std::string first = "CHF01" "4142" + spaces;
  const std::string second = "CHF02" "4344" + spaces + "0005";
  ASSERT_TRUE(contains(notice, frame(first)));
  ASSERT_TRUE(contains(notice, frame(second)));
  const std::string all = text_of(notice);
  // The first line must go out before the second.
  EXPECT_LT(all.find(first), all.find(second));
  const auto s = clockOnLine(1).snapshot().settings;
  EXPECT_EQ(s.notice_lines.size(), 2u);
  EXPECT_EQ(s.notice_value, 5);
}

TEST_F(ClockSettings, PeriodTablesAreSentAsLaidOut) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // Each period is framed as hhmmhhmm followed by its value as two hex digits, so {8, 0, 12, 0,
  // 0x10F} becomes 080012000F.
  const DoorPeriod periods[] = {{8, 0, 12, 0, 0x10F}, {13, 30, 24, 0, 3}};
  std::size_t mark = sent().size();
  ASSERT_TRUE(PW(SetInOutRight)(h, 1, periods, 1, 2));  // Sunday: "J"; the value taken modulo 256
  EXPECT_TRUE(contains(sentAfter(mark), frame("CIJ080012000F" "1330240003")));
  mark = sent().size();
  // With a null table, the frame carries 40 'F' characters after 'CIK'.
  ASSERT_TRUE(PW(SetCipherSlice)(h, nullptr, -1, 0));
  EXPECT_TRUE(contains(sentAfter(mark), frame("CIK" + std::string(40, 'F'))));
  // Commas, semicolons and bars all separate the MMDD entries. The four entries fill 16
  // characters, and 'F' pads the table to 80.
  ASSERT_TRUE(PW(SetHoliday)(h, "0101,0501;1001|1225"));
  const auto s = clockOnLine(1).snapshot().settings;
  // The clock stores the table under 'J', as it was framed after 'CI' and the letter.
  EXPECT_EQ(s.period_tables.at('J'), "080012000F1330240003");
  EXPECT_EQ(s.holidays, "0101050110011225" + std::string(64, 'F'));
}

TEST_F(ClockSettings, ClockStateMasksAndConfigurationGoOutByteExact) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  std::size_t mark = sent().size();
  // The text '0132' becomes the mask 0x80000001, framed in hex after 'CNGC0' and '00ff01fe'.
  EXPECT_EQ(PW(RealSetClockState)(h, 1, 0, "0132"), PW_CN_OK);
  EXPECT_TRUE(contains(sentAfter(mark), frame("CNGC0" "00ff01fe" "80000001")));
  EXPECT_EQ(clockOnLine(1).snapshot().settings.state_masks[0], 0x80000001u);

  // A second set with '010232' stores 0x80000003, the second field of the reply below.
  ASSERT_EQ(PW(RealSetClockState)(h, 1, 1, "010232"), PW_CN_OK);
  char out[PW_REPLY_BUFFER] = {};
  ASSERT_EQ(PW(RealReadClockState)(h, 1, out), PW_CN_OK);
  // The clock answers "80000001,80000003,0,0,0000": the first field read in
  // pairs of bits, last pair first; the next ones bit 0 first.
  const std::string pairs = "1" + std::string(14, '0') + "2";
  // These are 32 characters for 0x80000003: bits 0 and 1 give '11' and bit 31 gives the final '1'.
  const std::string bits = "11" + std::string(29, '0') + "1";
  EXPECT_EQ(std::string(out), pairs + "," + bits + ",00,00,0000,00,0,0,");

  mark = sent().size();
  // The return of ClockConfig is not checked, only its frame, in which 300 appears as hex 12C.
  PW(ClockConfig)(h, 11, "1,300,AB", out);
  EXPECT_TRUE(contains(sentAfter(mark), frame("CNCK812CAB")));
}

TEST_F(ClockSettings, WhatIsSetReadsBack) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  char out[PW_REPLY_BUFFER] = {};
  int a = 0, b = 0, c = 0, d = 0;

  ASSERT_TRUE(PW(SetClockSerialNo)(h, "SN-0042"));
  ASSERT_TRUE(PW(ReadClockSerialNo)(h, out));
  EXPECT_STREQ(out, "SN-0042");
  ASSERT_TRUE(PW(SetClientCode)(h, 0x3A));
  ASSERT_TRUE(PW(ReadClientCode)(h, &a));
  EXPECT_EQ(a, 0x3A);
  ASSERT_TRUE(PW(SetClockModeEx)(h, 1, 0x22, 0x33, 0xF4));
  ASSERT_TRUE(PW(ReadClockModeEx)(h, &a, &b, &c, &d));
  // The four mode values come back in the order they were set.
  EXPECT_EQ((std::array{a, b, c, d}), (std::array{1, 0x22, 0x33, 0xF4}));
  ASSERT_TRUE(PW(SetSystemMode)(h, 0x5C));
  ASSERT_TRUE(PW(ReadSystemMode)(h, &a));
  EXPECT_EQ(a, 0x5C);
  ASSERT_TRUE(PW(SetCardLength)(h, 8, 10));
  ASSERT_TRUE(PW(ReadCardLength)(h, &a, &b));
  EXPECT_EQ(std::pair(a, b), std::pair(8, 10));
  ASSERT_TRUE(PW(SetStateLampTime)(h, PW_LAMP_CWB, 42));
  ASSERT_TRUE(PW(ReadStateLampTime)(h, PW_LAMP_CWB, &a));
  EXPECT_EQ(a, 42);
  double seconds = 0;
  ASSERT_TRUE(PW(SetCardTimeInterval)(h, 2.1));
  ASSERT_TRUE(PW(ReadCardTimeInterval)(h, &seconds));
  // The interval does not keep the tenth, so 2.1 reads back as 2.0.
  EXPECT_DOUBLE_EQ(seconds, 2.0);
  ASSERT_TRUE(PW(SetRepeatClockerTime)(h, 23));
  ASSERT_TRUE(PW(ReadRepeatClockerTime)(h, &a));
  EXPECT_EQ(a, 23);
  ASSERT_TRUE(PW(SetProcessCardStyle)(h, "0302"));  // 3 + 16 x 2
  ASSERT_TRUE(PW(ReadProcessCardStyle)(h, out));
  EXPECT_STREQ(out, "0302");
  ASSERT_TRUE(PW(SetOEMMachineModel)(h, "PW-735"));
  ASSERT_TRUE(PW(ReadOEMMachineModel)(h, out));
  // The model reads back padded with spaces to 16 characters.
  EXPECT_STREQ(out, "PW-735          ");
  // The startup model ends at position 7 of a field of spaces, a zero byte after it.
  ASSERT_TRUE(PW(SetStartupShowClockModel)(h, "PW"));
  // Six spaces and 'PW' fill positions 0 to 7, then the zero byte and seven spaces make 16 bytes.
  EXPECT_EQ(clockOnLine(1).snapshot().settings.messages.at("startup_model"),
            "202020202020" "5057" "00" "20202020202020");
  // A null model leaves eight spaces before the zero byte.
  ASSERT_TRUE(PW(SetStartupShowClockModel)(h, nullptr));
  EXPECT_EQ(clockOnLine(1).snapshot().settings.messages.at("startup_model"),
            "2020202020202020" "00" "20202020202020");
  ASSERT_TRUE(PW(SetLockOpenTimeLen)(h, 12));
  ASSERT_TRUE(PW(ReadLockOpenTimeLen)(h, &a));
  EXPECT_EQ(a, 12);
  ASSERT_TRUE(PW(SetManagerCard)(h, "00000000075BCD15"));
  ASSERT_TRUE(PW(ReadManagerCard)(h, out));
  // Only checked to be non-empty; the exact text is not compared.
  EXPECT_STRNE(out, "");

  // The numbers 03 and 16 after the kept 12 characters become the mask 8004.
  ASSERT_EQ(PW(SetTimerAndRight)(h, 1, "01,0800120001020316"), PW_CN_OK);
  // '01' and the twelve kept characters stay and the comma goes. 03 and 16 set bits 2 and 15, and
  // 0x0004 | 0x8000 gives 8004.
  EXPECT_EQ(clockOnLine(1).snapshot().settings.right_tables.at('B'), "010800120001028004");
  ASSERT_EQ(PW(ReadTimerAndRight)(h, 1, "", out), PW_CN_OK);
  EXPECT_STREQ(out, "010800120001028004");
  // After this delete with 9 and null, entry 1 no longer reads back.
  ASSERT_EQ(PW(DelTimerAndRight)(h, 9, nullptr), PW_CN_OK);
  EXPECT_EQ(PW(ReadTimerAndRight)(h, 1, "", out), PW_CN_FAILED);

  ASSERT_TRUE(PW(SetDoorOpen)(h));
  BOOL open = 0;
  ASSERT_TRUE(PW(ReadDoorState)(h, &open));
  EXPECT_TRUE(open);
  // '1010' read bit 0 first is 5, the door_flags value the JSON shows below.
  ASSERT_TRUE(PW(SetDoorOpenDE)(h, 1, "1010"));
  ASSERT_TRUE(PW(ReadDoorStateDE)(h, 1, out));
  EXPECT_STREQ(out, "1010");
  // Locks the clock from the simulator's side so that the read reports 1.
  clockOnLine(1).update([](velsim::clocks::ClockState& s) { s.settings.locked = true; });
  ASSERT_TRUE(PW(RealReadLockState)(h, 1, &a));
  EXPECT_EQ(a, 1);

  // The JSON of the clock's state, named for port COM1, shows the modes as 01 22 33 F4 run
  // together and the OEM model as hex of its padded text.
  const std::string json = velsim::clocks::clock_state_json(clockOnLine(1), "COM1");
  for (const char* shown : {"\"serial_number\": \"SN-0042\"", "\"modes\": \"012233F4\"", "\"door_flags\": 5",
                            "\"lock_open_time\": \"12\"", "\"oem_model\": \"50572D3733352020"}) {
    EXPECT_NE(json.find(shown), std::string::npos) << shown << " in " << json;
  }
}

TEST_F(ClockSettings, BellsAndTimedPeriodsReadBackFromTheClocksMemories) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // Clears the bells so that ReadRing counts only the two set here.
  ASSERT_TRUE(PW(ClearRing)(h));
  ASSERT_TRUE(PW(SetRing)(h, 8, 30, 1, 5));
  ASSERT_TRUE(PW(SetRing)(h, 17, 45, 2, 10));
  int32_t items[PW_RING_ITEMS][4] = {};
  // ReadRing returns how many items it filled. Each item holds the four values in the order
  // SetRing took them.
  ASSERT_EQ(PW(ReadRing)(h, &items[0][0], 0), 2);
  EXPECT_EQ((std::array{items[1][0], items[1][1], items[1][2], items[1][3]}), (std::array<int32_t, 4>{17, 45, 2, 10}));

  // Two periods of eight characters each: start hhmm, then end hhmm.
  ASSERT_TRUE(PW(SetClockerTimeEx)(h, "0800120013301730"));
  char out[PW_REPLY_BUFFER] = {};
  ASSERT_EQ(PW(ReadClockerTimeEx)(h, out), 2);
  EXPECT_STREQ(out, "0800120013301730");
  char slots[PW_CLOCKER_ENTRIES * PW_CLOCKER_SLOT] = {};
  // Each entry takes PW_CLOCKER_SLOT characters, with the start time first and the end time six
  // characters on. So entry 1 holds 1330 and 1730.
  ASSERT_EQ(PW(ReadClockerTime)(h, slots, 0), 2);
  EXPECT_STREQ(slots + PW_CLOCKER_SLOT, "1330");
  EXPECT_STREQ(slots + PW_CLOCKER_SLOT + 6, "1730");

  // A refused group ends the whole: false, and nothing after it is sent.
  const std::size_t mark = sent().size();
  // The middle group has minute 60. It goes out as 'CI4' with its eight characters, and the third
  // group never goes out.
  EXPECT_FALSE(PW(SetClockerTimeEx)(h, "080012000860090010001100"));
  const std::string frames = text_of(sentAfter(mark));
  EXPECT_NE(frames.find("CI408600900!"), std::string::npos);
  EXPECT_EQ(frames.find("CI410001100!"), std::string::npos);
}

TEST_F(ClockSettings, ParametersOfModel435ReadBack) {
  start({clock(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  struct Case {
    int type;
    int value;
  };
  // Type 8 is set twice, so the second value must replace the first. Type 11 carries a full 32-bit
  // value.
  for (const auto& c : {Case{8, 45}, Case{8, 5}, Case{9, 7}, Case{10, 99}, Case{11, 0x01020304}}) {
    ASSERT_TRUE(PW(SetParam435C2)(h, c.value, c.type)) << c.type;
    int read = -1;
    ASSERT_TRUE(PW(GetParam435C2)(h, &read, c.type)) << c.type;
    EXPECT_EQ(read, c.value) << c.type;
  }
  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(SetParam435C2)(h, 0x01020304, 11));
  // The 32-bit value goes out as eight hex digits after 'CY2A'.
  EXPECT_TRUE(contains(sentAfter(mark), frame("CY2A01020304")));
  ASSERT_TRUE(PW(SetClockVersion)(h, "V2.10"));
  ASSERT_TRUE(PW(SetSuperUserPwd)(h, 2, "12AB", 5));
  ASSERT_TRUE(PW(Init547)(h, PW_INIT_CJP));
  const auto s = clockOnLine(1).snapshot().settings;
  EXPECT_EQ(s.values.at("version_text"), "V2.10");
  // The 5 passed with the password is stored as its last two digits, '05'.
  EXPECT_EQ(s.values.at("super_user_password"), "10012AB05");
  // The clock counts one run of Init547 with PW_INIT_CJP.
  EXPECT_EQ(s.cjp_runs, 1u);
  // Keys are read from clocks up to order 2 only.
  int key = -1;
  EXPECT_FALSE(PW(ReadKeyboardPressKey)(h, &key));
  // On refusal the key is still written, as 0.
  EXPECT_EQ(key, 0);
}

TEST_F(ClockSettings, KeysLastCardsCodesAndShownMessages) {
  start({clock(735, 1), clock(547, 2, 0, 1)});
  int h = connect(1);
  ASSERT_GT(h, 0);
  // The simulated clock's last key is 11, which the read reports as '#'.
  clockOnLine(1).update([](velsim::clocks::ClockState& s) { s.settings.last_key = 11; });
  int key = 0;
  ASSERT_TRUE(PW(ReadKeyboardPressKey)(h, &key));
  EXPECT_EQ(key, '#');
  ASSERT_TRUE(PW(SetSecurityCode)(h, "1234", "5678"));
  ASSERT_TRUE(PW(ShowClockMessage)(h, "Hi", 1, 5, 4.0));  // 4 lines at most, (4 - 3) / 0.25 = 4 steps
  const auto s = clockOnLine(1).snapshot().settings;
  EXPECT_EQ(s.values.at("security_first"), "1234");
  EXPECT_EQ(s.values.at("security_second"), "5678");
  const std::string seven = "20202020202020";
  // 'Hi' in hex sits between seven spaces on each side, after '1404'.
  EXPECT_EQ(s.messages.at("shown"), "1404" + seven + "4869" + seven);

  // Model 547 with reader type 1 codes letters and digits in its last card.
  ASSERT_TRUE(PW(DisConnectClock)(h));
  h = connect(2);
  ASSERT_GT(h, 0);
  clockOnLine(2).update([](velsim::clocks::ClockState& s) { s.settings.last_card = "2500004142012345"; });
  char out[PW_REPLY_BUFFER] = {};
  ASSERT_TRUE(PW(ReadLastCard)(h, out));
  EXPECT_STREQ(out, "AB12345");
}

}  // namespace
}  // namespace pellowif_e2e
