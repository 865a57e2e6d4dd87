// Settings exports on both generations and both transports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "command_fixture.h"
#include "platform/clock.h"

using velsim::Bytes;

namespace {

// Uses the fixture's empty settings text, so no KQDLL.INI is written and the library runs on its
// own settings.
class Settings : public CommandFixture {};

// ISRECLOG=1 makes the library write its communication log under its home folder as log/KqDll
// followed by the local date (%Y%m%d) and .log.
class SettingsWithLog : public CommandFixture {
 protected:
  SettingsWithLog() : CommandFixture("ISRECLOG=1\n") {}
};

// One setting export. The new-type body is the same on both transports, while old-type terminals
// get a separate expectation and result per transport, since the serial and LAN old-type forms
// answer differently.
struct SettingCase {
  const char* what;
  std::function<int(Settings&, const Target&)> call;
  Bytes newBody;  // the whole body of the new-type frame
  // Old-type: the command and data sent, or the result without a conversation.
  std::optional<std::pair<std::uint8_t, Bytes>> oldSerial;
  std::optional<std::pair<std::uint8_t, Bytes>> oldLan;
  int oldSerialResult;
  int oldLanResult;
};

using OldData = std::pair<std::uint8_t, Bytes>;

const std::vector<SettingCase>& settingCases() {
  // Worked values: year 2007 reaches old-type terminals as 2007 mod 256 = 215 with weekday 7,
  // while the new-type body carries 7 for the year and 0 for Sunday. Repeat limit 300 minutes
  // becomes 1,44 (300 = 1×256 + 44). The start-up message " \tHello\r\n" is trimmed to "Hello" and
  // sent after its length 5.
  static const std::vector<SettingCase> cases = {
      {"clock, Sunday", [](Settings& f, const Target& t) { return f.call(t, "_SETTIME", 2007, 4, 18, 8, 5, 3, 7); },
       {134, 0, 3, 1, 7, 4, 18, 8, 5, 3, 0}, OldData {2, {215, 4, 18, 8, 5, 3, 7}},
       OldData {2, {215, 4, 18, 8, 5, 3, 7}}, 0, 0},
      {"machine number", [](Settings& f, const Target& t) { return f.call(t, "_SETMACHINEID", 9); },
       {134, 0, 3, 5, 9}, OldData {4, {9}}, std::nullopt, 0, 1},
      {"password", [](Settings& f, const Target& t) { return f.call(t, "_SETPASSWORD", 0x1234); },
       {134, 0, 3, 6, 0x12, 0x34}, OldData {7, {0x12, 0x34}}, std::nullopt, 0, -1},
      {"user code", [](Settings& f, const Target& t) { return f.call(t, "_SETUSERCODE", "AB"); },
       {134, 0, 3, 4, 'A', 'B', 0, 0}, std::nullopt, std::nullopt, 1, 1},
      {"card width", [](Settings& f, const Target& t) { return f.call(t, "_SETCARDBIT", 3); },
       {134, 0, 3, 2, 3}, std::nullopt, std::nullopt, 1, 1},
      {"attendance mode", [](Settings& f, const Target& t) { return f.call(t, "_SETKQMODE", 1); },
       {134, 0, 3, 3, 1}, std::nullopt, std::nullopt, 1, 1},
      {"list mode", [](Settings& f, const Target& t) { return f.call(t, "_SETCHECKMODE", 1); },
       {134, 0, 3, 8, 1}, std::nullopt, std::nullopt, 1, 1},
      {"duty restriction", [](Settings& f, const Target& t) { return f.call(t, "_SETBRUSHCARDMode", 2); },
       {134, 0, 3, 23, 2}, std::nullopt, std::nullopt, 1, 1},
      {"duty keys", [](Settings& f, const Target& t) { return f.call(t, "_SETDOWNUPKEY", 1); },
       {134, 0, 3, 22, 1}, std::nullopt, std::nullopt, 1, 1},
      {"machine mode", [](Settings& f, const Target& t) { return f.call(t, "_SETMACHINEMODE", 1); },
       {134, 0, 3, 14, 1}, std::nullopt, std::nullopt, 1, 1},
      {"alert mode", [](Settings& f, const Target& t) { return f.call(t, "_SETALERTMODE", 3); },
       {134, 0, 3, 19, 3}, std::nullopt, std::nullopt, 1, 1},
      {"relay", [](Settings& f, const Target& t) { return f.call(t, "_SETOUTSIGNAL", 1, 5); },
       {134, 0, 3, 20, 1, 5}, std::nullopt, std::nullopt, 1, 1},
      {"repeat limit", [](Settings& f, const Target& t) { return f.call(t, "_SETBRUSHNUMBER", 2, 300); },
       {134, 0, 3, 16, 2, 1, 44}, std::nullopt, std::nullopt, 1, 1},
      {"start-up message", [](Settings& f, const Target& t) { return f.call(t, "_SETMAINMSG", " \tHello\r\n"); },
       {134, 0, 3, 17, 5, 'H', 'e', 'l', 'l', 'o'}, std::nullopt, std::nullopt, 1, 1},
      {"unregistered message", [](Settings& f, const Target& t) { return f.call(t, "_SETUNREGMSG", "No"); },
       {134, 0, 3, 18, 2, 'N', 'o'}, std::nullopt, std::nullopt, 1, 1},
      {"bell", [](Settings& f, const Target& t) { return f.call(t, "_SETBELL", 3, 8, 30); },
       {134, 0, 2, 15, 3, 8, 30}, OldData {24, {3, 8, 30}}, std::nullopt, 0, -1},
      {"delete bell 3", [](Settings& f, const Target& t) { return f.call(t, "_DELBELL", 3); },
       {134, 0, 1, 15, 3}, std::nullopt, std::nullopt, 1, 1},
      {"delete all bells", [](Settings& f, const Target& t) { return f.call(t, "_DELBELL", 0); },
       {134, 0, 0, 15}, std::nullopt, std::nullopt, 1, 1},
      {"card key", [](Settings& f, const Target& t) { return f.call(t, "_RWKEY", 1, 2, 3, 4, 5, 6, 15, 3, 15, 4); },
       {134, 0, 3, 24, 1, 2, 3, 4, 5, 6, 15, 3, 15, 4}, std::nullopt, std::nullopt, -1, -1},
  };
  return cases;
}

}  // namespace

// New-type targets must answer 0 with the listed body on both transports. Old-type targets are
// checked against the expectation for their own transport.
TEST_F(Settings, EverySettingOnEveryTarget) {
  for (const auto& c : settingCases()) {
    for (const Target& t : kAllTargets) {
      SCOPED_TRACE(std::string(c.what) + ", " + t.name());
      terminal(t).update([](velsim::TerminalState& s) { s.rosters.old_data.clear(); });
      const int result = c.call(*this, t);
      if (t.newType) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(lastBody(t), c.newBody);
        continue;
      }
      // Picks the serial or LAN old-type expectation and result by the target's transport.
      const auto& expected = t.lan ? c.oldLan : c.oldSerial;
      EXPECT_EQ(result, t.lan ? c.oldLanResult : c.oldSerialResult);
      if (expected && *expected != OldData {2, {}}) {
        auto data = terminal(t).snapshot();
        // The terminal keeps the data last sent under each old command number, and the check reads
        // it by the expected command.
        EXPECT_EQ(data.old_command_data[expected->first], expected->second);
      }
    }
  }
}

// One armed refusal turns the first _SETKQMODE into 1. The repeat, which the terminal accepts,
// answers 0.
TEST_F(Settings, NewTypeRefusalGivesOne) {
  for (const Target& t : {Target {false, true}, Target {true, true}}) {
    terminal(t).faults().refusals.arm(1);
    EXPECT_EQ(call(t, "_SETKQMODE", 0), 1) << t.name();
    EXPECT_EQ(call(t, "_SETKQMODE", 0), 0) << t.name();
  }
}

// The date 2026-12-13 is a Sunday, passed as weekday 7. Every target's clock must record it with
// weekday 0.
TEST_F(Settings, ClockReachesTheTerminalsClock) {
  for (const Target& t : kAllTargets) {
    ASSERT_EQ(call(t, "_SETTIME", 2026, 12, 13, 9, 30, 0, 7), 0) << t.name();
    velsim::DateTime set = terminal(t).snapshot().clock.last_set();
    EXPECT_EQ(set.year, 2026) << t.name();
    EXPECT_EQ(set.hour, 9) << t.name();
    EXPECT_EQ(set.weekday, 0) << t.name();  // Sunday
  }
}

TEST_F(Settings, SerialOnlyAndLanOnlySettings) {
  // _SETBAUDRATE exists only in serial form (machine 1, port 1), and _LANSENDREAL only in LAN
  // form. They become one-byte settings 12 and 7.
  EXPECT_EQ((callExport<int(int, int, int)>("_SETBAUDRATE", 1, 1, 4)), 0);
  EXPECT_EQ(lastBody({false, true}), (Bytes {134, 0, 3, 12, 4}));
  EXPECT_EQ((callExport<int(const char*, int)>("_LANSENDREAL", kNewIp, 1)), 0);
  EXPECT_EQ(lastBody({true, true}), (Bytes {134, 0, 3, 7, 1}));

  using Network = int(const char*, const char*, const char*, const char*, const char*, const char*);
  // Addresses go out as four bytes each, in the order ip, gateway, mask, target. Target "..."
  // becomes 0,0,0,0, and port 5005 becomes 0x13,0x8D (19×256 + 141).
  EXPECT_EQ(callExport<Network>("_LANSETNETWORK", kNewIp, "192.168.1.20", "192.168.1.1", "255.255.255.0", "...",
                                "5005"),
            0);
  EXPECT_EQ(lastBody({true, true}), (Bytes {134, 0, 3, 27, 192, 168, 1, 20, 192, 168, 1, 1, 255, 255, 255, 0, 0, 0,
                                            0, 0, 0x13, 0x8D}));
  // Texts that are not plain dotted quads still produce a frame. "10.x.0.5.9" gives 10,0,0,5,
  // empty text gives zeros, "1.2" gives 1,2,0,0, and the port text "port" gives 0,0.
  EXPECT_EQ(callExport<Network>("_LANSETNETWORK", kNewIp, "10.x.0.5.9", "", "1.2", "10.0.0.1", "port"), 0);
  EXPECT_EQ(lastBody({true, true}), (Bytes {134, 0, 3, 27, 10, 0, 0, 5, 0, 0, 0, 0, 1, 2, 0, 0, 10, 0, 0, 1, 0, 0}));
}

// Each argument is wider than its frame field (a byte, two bytes, the message length, an address
// part or the port). Every call answers before any frame goes out. A five-character user code,
// longer than kUserCodeBytes, answers 1 rather than -1.
TEST_F(Settings, ArgumentsThatDoNotFitAreRefusedBeforeAnyConversation) {
  const Target serialNew {false, true};
  struct Case { const char* what; std::function<int()> call; int expected; };
  const std::string longMessage(300, 'x');
  using Network = int(const char*, const char*, const char*, const char*, const char*, const char*);
  const Case cases[] = {
      {"bell hour 300", [&] { return call(serialNew, "_SETBELL", 1, 300, 0); }, -1},
      {"negative mode", [&] { return call(serialNew, "_SETKQMODE", -1); }, -1},
      {"password 70000", [&] { return call(serialNew, "_SETPASSWORD", 70000); }, -1},
      {"repeat minutes 65536", [&] { return call(serialNew, "_SETBRUSHNUMBER", 2, 65536); }, -1},
      {"message of 300 bytes", [&] { return call(serialNew, "_SETMAINMSG", longMessage.c_str()); }, -1},
      {"user code of five", [&] { return call(serialNew, "_SETUSERCODE", "ABCDE"); }, 1},
      {"address part 300",
       [&] { return callExport<Network>("_LANSETNETWORK", kNewIp, "300.1.1.1", "", "", "", "1"); }, -1},
      {"port 70000", [&] { return callExport<Network>("_LANSETNETWORK", kNewIp, "", "", "", "", "70000"); }, -1},
  };
  // The serial new-type log is compared by size. The LAN new-type endpoint gets nothing at all in
  // this test, so its log must stay empty.
  const std::size_t before = received(serialNew).size();
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  EXPECT_EQ(received(serialNew).size(), before);
  EXPECT_EQ(received({true, true}).size(), 0u);
}

TEST_F(SettingsWithLog, CardKeyBytesNeverReachTheLog) {
  ASSERT_EQ(call({false, true}, "_RWKEY", 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 1, 2, 3, 4), 0);
  // The library names its log by the local date, so the file is found with the same date format.
  std::ifstream in(library().home() + "log/KqDll" + velmora::platform::formatLocalNow("%Y%m%d") + ".log");
  std::stringstream text;
  text << in.rdbuf();
  // The frame appears in the log as hex (0x86 = 134, 0x18 = 24), with the six key bytes written as
  // ** and the four following values left readable.
  EXPECT_NE(text.str().find("86 00 03 18 ** ** ** ** ** ** 01 02 03 04"), std::string::npos) << text.str();
  // No key value may appear anywhere in the log, including outside the masked frame.
  for (const char* key : {"A1", "B2", "C3", "D4", "E5", "F6"}) EXPECT_EQ(text.str().find(key), std::string::npos) << key;
}
