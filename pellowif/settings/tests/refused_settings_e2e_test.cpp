// Arguments that do not fit their fields are refused before anything is
// written: the call fails (the right-table calls answer PW_CN_REFUSED) and
// the line stays silent.
#include <functional>

#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using RefusedSettings = ClockSimFixture;

// One case to be refused: a label for failure messages, the call to make on a handle, and the
// result it must return.
struct Refusal {
  const char* what;
  std::function<int(int handle)> call;
  // Left at 0 for the calls answering false; the CN right-table and state calls set PW_CN_REFUSED.
  int refused = 0;  // the result a refusal gives
};

// Every case runs against one simulated clock on one connection. Each case is judged only by what
// is written after the mark taken just before its call.
TEST_F(RefusedSettings, NothingIsSentForArgumentsThatDoNotFit) {
  start({clock(735, 1)});
  const int h = connect(1);
  // A handle of 0 or less means the connection failed. ASSERT stops the test here because every
  // case below needs the handle.
  ASSERT_GT(h, 0);
  // good holds two valid periods. Each array after it breaks exactly one field: the hour, the
  // minute, the value, or the sign of the hour.
  const DoorPeriod good[] = {{8, 0, 12, 0, 1}, {13, 0, 17, 0, 2}};
  const DoorPeriod hour25[] = {{25, 0, 12, 0, 1}};
  const DoorPeriod minute61[] = {{8, 61, 12, 0, 1}};
  const DoorPeriod value16[] = {{8, 0, 12, 0, 16}};
  const DoorPeriod negative[] = {{-1, 0, 12, 0, 1}};
  // 500 entries, for the case labelled as longer than a frame.
  std::vector<DoorPeriod> tooLong(500, DoorPeriod{8, 0, 12, 0, 1});
  // Shared outputs for the read calls in the table; their contents are not checked.
  char out[PW_REPLY_BUFFER] = {};
  int value = 0;

  const Refusal refusals[] = {
      {"weekday 0", [&](int s) { return PW(SetInOutRight)(s, 0, good, 1, 2); }},
      {"weekday 8", [&](int s) { return PW(SetInOutRight)(s, 8, good, 1, 2); }},
      {"hour 25", [&](int s) { return PW(SetInOutRight)(s, 2, hour25, 0, 1); }},
      {"minute 61", [&](int s) { return PW(SetButtonSlice)(s, minute61, 0, 1); }},
      {"negative hour", [&](int s) { return PW(SetHolidaySlice)(s, negative, 0, 1); }},
      {"value 16 where 15 is the limit", [&](int s) { return PW(SetAlertSlice)(s, value16, 0, 1); }},
      {"count above high + 1", [&](int s) { return PW(SetCipherSlice)(s, good, 1, 3); }},
      {"negative count", [&](int s) { return PW(SetCipherSlice)(s, good, 1, -1); }},
      {"table longer than a frame",
       [&](int s) { return PW(SetSuperUserPwdSlice)(s, tooLong.data(), 499, 500); }},
      {"table type 8", [&](int s) { return PW(SetDoorGuardPeriods)(s, 8, good, 1, 2, 1); }},
      {"mode byte 256", [&](int s) { return PW(SetClockMode)(s, 256, 0); }},
      {"negative mode byte", [&](int s) { return PW(SetClockModeEx)(s, 1, 2, 3, -1); }},
      {"client code 256", [&](int s) { return PW(SetClientCode)(s, 256); }},
      {"card length 100", [&](int s) { return PW(SetCardLength)(s, 100, 1); }},
      {"lamp time 100", [&](int s) { return PW(SetStateLampTime)(s, PW_LAMP_CWG, 100); }},
      {"lamp type 4", [&](int s) { return PW(SetStateLampTime)(s, 4, 1); }},
      {"parameter type 5 above 4", [&](int s) { return PW(SetParam435C2)(s, 5, 5); }},
      {"parameter byte above 99", [&](int s) { return PW(SetParam435C2)(s, 0x64, 11); }},
      {"parameter type 13", [&](int s) { return PW(SetParam435C2)(s, 1, 13); }},
      {"bell hour -1", [&](int s) { return PW(SetRing)(s, -1, 0, 0, 1); }},
      {"period time not digits", [&](int s) { return PW(SetClockerTime)(s, "8:00", "1200"); }},
      {"periods not in groups of 8", [&](int s) { return PW(SetClockerTimeEx)(s, "0800120"); }},
      {"card style not hex", [&](int s) { return PW(SetProcessCardStyle)(s, "0G00"); }},
      {"card style of 6 characters", [&](int s) { return PW(SetCardParseStyle)(s, "030201"); }},
      {"notice value 100", [&](int s) { return PW(SetNotification)(s, "Hi", 100, 0); }},
      {"notice of more lines than numbers",
       [&](int s) { return PW(SetNotification)(s, std::string(16 * 300, 'x').c_str(), 1, 1); }},
      {"text with the end character", [&](int s) { return PW(SetClockSerialNo)(s, "A!B"); }},
      {"startup model of 9", [&](int s) { return PW(SetStartupShowClockModel)(s, "123456789"); }},
      {"version text below order 3", [&](int s) { return PW(SetClockVersion)(s, "V1"); }},
      {"door ID above 65535", [&](int s) { return PW(SetDoorOpenDE)(s, 70000, "1111"); }},
      {"lock ID beyond the ID length", [&](int s) { return PW(RealReadLockState)(s, 300, &value); }},
      {"lock time 100", [&](int s) { return PW(SetLockOpenTimeLen)(s, 100); }},
      {"negative alarm state", [&](int s) { return PW(SetDoorOpenTimeoutAlarmState)(s, -1); }},
      {"negative message lines", [&](int s) { return PW(ShowClockMessage)(s, "Hi", 1, -1, 5); }},
      {"password below order 3", [&](int s) { return PW(SetSuperUserPwd)(s, 1, "123456", 0); }},
      {"password of 7", [&](int s) { return PW(SetSuperUserPwd)(s, 1, "1234567", 0); }},
      {"clock state 100", [&](int s) { return PW(SetClockState)(s, 100); }},
      {"initialisation type 4", [&](int s) { return PW(Init547)(s, 4); }},
      {"configuration type 8", [&](int s) { return PW(ClockConfig)(s, 8, "1", out); }},
      {"configuration value too wide", [&](int s) { return PW(ClockConfig)(s, 11, "2,0,AB", out); }},
      {"state number 33", [&](int s) { return PW(RealSetClockState)(s, 1, 0, "0133"); }, PW_CN_REFUSED},
      {"state number 00", [&](int s) { return PW(RealSetClockState)(s, 1, 0, "00"); }, PW_CN_REFUSED},
      {"state kind 3", [&](int s) { return PW(RealSetClockState)(s, 1, 3, "01"); }, PW_CN_REFUSED},
      {"state text of 66", [&](int s) { return PW(RealSetClockState)(s, 1, 0, std::string(66, '1').c_str()); },
       PW_CN_REFUSED},
      {"state ID above 65535", [&](int s) { return PW(RealReadClockState)(s, 65536, out); }, PW_CN_REFUSED},
      {"right number 17", [&](int s) { return PW(SetTimerAndRight)(s, 1, "01,08001200010217"); }, PW_CN_REFUSED},
      {"first table shorter than 25", [&](int s) { return PW(SetTimerAndRight)(s, 0, "01,080012000102"); },
       PW_CN_REFUSED},
      {"day table 8", [&](int s) { return PW(SetTimerAndRight)(s, 2, "8,08001200"); }, PW_CN_REFUSED},
      {"right table type 5", [&](int s) { return PW(ReadTimerAndRight)(s, 5, "", out); }, PW_CN_REFUSED},
      {"delete type 12", [&](int s) { return PW(DelTimerAndRight)(s, 12, ""); }, PW_CN_REFUSED},
  };
  // Each case must return its refusal and leave the line silent for 50 ms past the mark. That
  // shows the refusal came before any write.
  for (const auto& r : refusals) {
    // The count of bytes already sent marks where this case's traffic would begin.
    const std::size_t mark = sent().size();
    EXPECT_EQ(r.call(h), r.refused) << r.what;
    EXPECT_TRUE(lineStaysQuiet(mark, std::chrono::milliseconds(50))) << r.what;
  }
  // The line still works.
  EXPECT_TRUE(PW(SetClockMode)(h, 1, 2));
}

// Here the arguments pass the library's checks, so commands are sent, and the clock's rejection
// must come back as failure.
TEST_F(RefusedSettings, ACommandTheClockRefusesIsAFailure) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // Hour 25 fits its field but not the clock.
  EXPECT_FALSE(PW(SetClockerTime)(h, "2500", "2600"));
  // The same through SetRing: hour 25 is sent and the clock's refusal gives false.
  EXPECT_FALSE(PW(SetRing)(h, 25, 0, 0, 1));
  // A null output is refused before sending, with the CN refusal code rather than the failure
  // code.
  EXPECT_EQ(PW(ReadTimerAndRight)(h, 3, "", nullptr), PW_CN_REFUSED);
  char out[PW_REPLY_BUFFER] = {};
  // With a buffer the query is sent, but the simulated clock holds no table K yet, so the call
  // fails with PW_CN_FAILED.
  EXPECT_EQ(PW(ReadTimerAndRight)(h, 3, "", out), PW_CN_FAILED) << "no table K yet";
}

}  // namespace
}  // namespace pellowif_e2e
