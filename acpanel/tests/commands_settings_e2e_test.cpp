// Settings through the exports against simulated panels of both
// generations: the request on the wire byte for byte, the panel's answer,
// and every refused argument form that keeps the line quiet.
#include <string>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

// Every test opens this port once and builds each CallerBuffer on it, so all the calls of a test
// share one simulated line.
constexpr int kPort = 4;
// Used as a panel address on the line; the first test puts an older-generation panel here.
constexpr int kOlder = 1;  // takes flags as characters
// Used as a panel address; the first test puts a newer-generation panel here, and the other tests
// use it as the only panel.
constexpr int kNewer = 2;  // takes flags packed in bits

using Call = int (*)(char*);

// One row per call: a name for the trace, the panel address it goes to, a wrapper that calls the
// export with fixed arguments, then the command byte and data bytes expected inside the frame, and
// the status text expected back.
struct SettingCase {
  const char* name;
  int address;
  Call call;
  std::uint8_t command;
  Bytes data;
  // Most settings are answered "FB"; a row overrides this only where the panel answers otherwise,
  // as "set_maxc above capacity" expects "F8".
  const char* result = "FB";
};

// Periods travel as BCD bytes; an empty period as four 0xAA.
const Bytes kPeriods{0x08, 0x00, 0x12, 0x00, 0x13, 0x00, 0x18, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x23, 0x59, 0x23, 0x59};

// Takes head by value, so the caller's bytes stay untouched and the extended copy is returned; the
// two set_tz rows use it to put zone and day bytes in front of kPeriods.
Bytes joined(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Worked encodings: set_maxc "01500" is 1500 = 0x05DC, high byte first; set_buzzic flags 1,0,1,1
// pack from bit 0 as 1+4+8 = 0x0D; enab_alarmic 1,0,0,1,1,0,1 gives 1+8+16+64 = 0x59; send_card
// "25565534" splits into site 255 and card 65534 = 0xFF,0xFE, with PIN "12fF" as 0x12,0xFF and
// class "D" as 13; del_expc "12800256" gives site 128 and card 256 = 0x01,0x00.
const SettingCase kSettings[] = {
    {"rst_cntl", kNewer, [](char* b) { return rst_cntl(b); }, 0xEB, {0xEB, 0xEB}},
    {"rst_alarm", kNewer, [](char* b) { return rst_alarm(b); }, 0xC8, {}},
    {"rst_panel", kNewer, [](char* b) { return rst_panel(b, "07"); }, 0xEC, {0x07}},
    {"pc_open", kNewer, [](char* b) { return pc_open(b); }, 0xBD, {}},
    {"clr_hol", kNewer, [](char* b) { return clr_hol(b); }, 0xCD, {}},
    {"del_allx", kNewer, [](char* b) { return del_allx(b); }, 0xE6, {}},
    {"del_allc", kNewer, [](char* b) { return del_allc(b); }, 0xCE, {}},
    {"set_time", kNewer, [](char* b) { return set_time(b, "26121306153010"); }, 0xEE,
     {0x26, 0x12, 0x13, 0x06, 0x15, 0x30, 0x10}},
    {"set_maxc", kNewer, [](char* b) { return set_maxc(b, "01500"); }, 0xC9, {0x05, 0xDC}},
    {"set_maxc above capacity", kNewer, [](char* b) { return set_maxc(b, "65535"); }, 0xC9, {0xFF, 0xFF}, "F8"},
    {"set_drt", kNewer, [](char* b) { return set_drt(b, "200"); }, 0xCA, {200}},
    {"set_dot", kNewer, [](char* b) { return set_dot(b, "010", "255"); }, 0xCB, {10, 255}},
    {"set_debl", kNewer, [](char* b) { return set_debl(b, "003", "000"); }, 0xE2, {3, 0}},
    {"set_adjust", kNewer, [](char* b) { return set_adjust(b, "127"); }, 0xA2, {127}},
    {"set_auto", kNewer, [](char* b) { return set_auto(b, "1", "0759"); }, 0xBF, {'1', 0x07, 0x59}},
    {"set_pw_ctl", kNewer, [](char* b) { return set_pw_ctl(b, "0", "4"); }, 0xC5, {'0', '4'}},
    {"enab_pass", kNewer, [](char* b) { return enab_pass(b, "1", "0"); }, 0xF3, {'1', '0'}},
    {"set_anti", kNewer, [](char* b) { return set_anti(b, "0", "1"); }, 0xA0, {'0', '1'}},
    {"interf_enab", kOlder, [](char* b) { return interf_enab(b, "1"); }, 0xB6, {'1'}},
    {"interf_enabic", kNewer, [](char* b) { return interf_enabic(b, "0", "1"); }, 0xB6, {0x02}},
    {"set_buzz", kOlder, [](char* b) { return set_buzz(b, "1", "0", "1", "1"); }, 0xB5, {'1', '0', '1', '1'}},
    {"set_buzzic", kNewer, [](char* b) { return set_buzzic(b, "1", "0", "1", "1"); }, 0xB5, {0x0D}},
    {"enab_alarm", kOlder, [](char* b) { return enab_alarm(b, "1", "0", "0", "1", "1", "0", "1"); }, 0xC6,
     bytesOf("1001101")},
    {"enab_alarmic", kNewer, [](char* b) { return enab_alarmic(b, "1", "0", "0", "1", "1", "0", "1"); }, 0xC6,
     {0x59}},
    {"set_plid", kNewer, [](char* b) { return set_plid(b, "05", "03", "1", "0", "1", "1"); }, 0xEF,
     {0x0D, 0x03, 0x03}},
    {"set_wiegand", kNewer, [](char* b) { return set_wiegand(b, "1", "1", "0", "2612"); }, 0xA3,
     {'1', '1', '0', 0x26, 0x12}},
    {"set_facility (all eight codes whatever the count)", kNewer,
     [](char* b) { return set_facility(b, "1", "2", "012255000001002003004005"); }, 0xA4,
     {'1', 2, 12, 255, 0, 1, 2, 3, 4, 5}},
    {"send_card", kNewer, [](char* b) { return send_card(b, "25565534", "12fF", "D"); }, 0xDF,
     {255, 0xFF, 0xFE, 0x12, 0xFF, 13}},
    {"del_card", kNewer, [](char* b) { return del_card(b, "00100001"); }, 0xCF, {1, 0x00, 0x01}},
    {"send_expc", kNewer, [](char* b) { return send_expc(b, "00065535", "991231"); }, 0xE9,
     {0, 0xFF, 0xFF, 0x99, 0x12, 0x31}},
    {"del_expc", kNewer, [](char* b) { return del_expc(b, "12800256"); }, 0xE7, {128, 0x01, 0x00}},
    {"set_tz (day code)", kNewer,
     [](char* b) { return set_tz(b, "B", "hol", "08001200", "13001800", "00000000", "23592359"); }, 0xDB,
     joined({0x0B, 7}, kPeriods)},
    {"set_tz (day number)", kNewer,
     [](char* b) { return set_tz(b, "1", "32", "08001200", "13001800", "00000000", "23592359"); }, 0xDB,
     joined({0x01, 32}, kPeriods)},
    {"set_sz", kNewer, [](char* b) { return set_sz(b, "E", "Sat", "07000800", "00000000"); }, 0xE4,
     {4, 6, 0x07, 0x00, 0x08, 0x00, 0xAA, 0xAA, 0xAA, 0xAA}},
    {"set_hol", kOlder, [](char* b) { return set_hol(b, "0229"); }, 0xD6, {0x02, 0x29}},
    {"set_holic", kNewer, [](char* b) { return set_holic(b, "991231"); }, 0xD6, {0xC7, 0x9F}},
    {"change_key", kNewer, [](char* b) { return change_key(b, "62", "0123456789AB"); }, 0xB1,
     {62, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
    {"change_keyic (letter not sent)", kNewer, [](char* b) { return change_keyic(b, "00", "b", "a0b1c2d3e4f5"); },
     0xB1, {0, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}},
    {"alarm_pass", kNewer, [](char* b) { return alarm_pass(b, "1", "12F4"); }, 0xB0, {0x12, 0xF4, '1'}},
    {"x_alarm_pass", kNewer, [](char* b) { return x_alarm_pass(b, "0", "1234", "98ff"); }, 0xB0,
     {0x12, 0x34, 0x98, 0xFF, '0'}},
    {"set_l1 line 1", kNewer, [](char* b) { return set_l1(b, "0Gate 3 open"); }, 0xCC,
     bytesOf("Gate 3 open         ")},
    {"set_l1 line 2, all twenty", kNewer, [](char* b) { return set_l1(b, "112345678901234567890"); }, 0xC4,
     bytesOf("12345678901234567890")},
};

// Both generations share one line, and each row reaches the panel at its own address, so one run
// checks the character form and the packed-bit form of the same flags side by side.
TEST(CommandsSettings, EverySettingSendsItsBytesAndTheGenerationsEncodingIsTaken) {
  PanelTestLine com4(kPort, {panelAt(kOlder, Generation::Older), panelAt(kNewer, Generation::Newer)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com4.line();
  // Rows run in table order against panels whose state builds up, so the snapshots checked after
  // the loop reflect every row.
  for (const auto& c : kSettings) {
    SCOPED_TRACE(c.name);
    // Clearing before each call lets receivedOnce compare from the first byte this call sent, not
    // from bytes left by earlier rows.
    line.received().clear();
    CallerBuffer buffer(kPort, c.address);
    EXPECT_EQ(c.call(buffer.data()), ACP_SUCCESS);
    EXPECT_EQ(buffer.result(), padded(c.result));
    EXPECT_TRUE(buffer.guardIntact());
    // The expected frame is built from the row's address, command and data; a call that adds,
    // drops or reorders a byte fails here.
    const Bytes request = panelFrame(static_cast<std::uint8_t>(c.address), c.command, c.data);
    EXPECT_EQ(receivedOnce(line, request.size()), request);
    // Nothing may follow the request within 20ms, so a setting sends exactly one frame and never
    // acknowledges the panel's answer.
    EXPECT_TRUE(lineStaysAt(line, request.size(), 20ms));
  }

  // Each panel read the flags in its own generation's encoding.
  const PanelState older = com4.panel(kOlder).snapshot();
  // The older panel got the characters '1', '0', '1', '1' and so on and stores one flag per
  // character.
  EXPECT_EQ(older.interface_flags, (std::vector<bool>{true}));
  EXPECT_EQ(older.buzzer_flags, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(older.alarm_flags, (std::vector<bool>{true, false, false, true, true, false, true}));
  const PanelState newer = com4.panel(kNewer).snapshot();
  // The newer panel got 0x02 for interf_enabic "0","1": bit 0 clear and bit 1 set give {false,
  // true}.
  EXPECT_EQ(newer.interface_flags, (std::vector<bool>{false, true}));
  EXPECT_EQ(newer.buzzer_flags, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(newer.alarm_flags, (std::vector<bool>{true, false, false, true, true, false, true}));
  // Matches the "F8" answer the "set_maxc above capacity" row expected: the panel kept its
  // capacity rather than taking 65535.
  EXPECT_EQ(newer.card_capacity, 20000);  // 65535 was above what the panel holds
  // set_l1 takes its first character as the line selector (0 or 1, which also picks command 0xCC
  // or 0xC4) and pads the rest with spaces to twenty characters.
  EXPECT_EQ(newer.display_lines[0], "Gate 3 open         ");
  EXPECT_EQ(newer.display_lines[1], "12345678901234567890");
  // Stored by the send_card row under site 255 and card 65534.
  EXPECT_EQ(newer.cards.count(velsim::panels::card_key(255, 65534)), 1u);
  // Key 0 came from change_keyic, whose letter argument was not sent; key 62 came from change_key.
  EXPECT_EQ(newer.keys.count(0), 1u);
  EXPECT_EQ(newer.keys.count(62), 1u);
}

// A status the call does not take is a wrong reply: 0xF8 is for set_maxc
// alone, 0xFC for the queries that may have nothing to report.
TEST(CommandsSettings, StatusesACallDoesNotTakeGiveW) {
  // A single panel at kNewer with no generation given; every case forces its answer through the
  // fault switch.
  PanelTestLine com4(kPort, {panelAt(kNewer)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelDevice& panel = com4.panel(kNewer);
  // Each case names the status the panel is made to answer with, and the return code and text the
  // call must then give.
  const struct {
    const char* name;
    Call call;
    std::uint8_t status;
    int code;
    const char* text;
  } cases[] = {
      {"set_drt answered F8", [](char* b) { return set_drt(b, "010"); }, 0xF8, ACP_WRONG_REPLY, ""},
      {"set_maxc answered F8", [](char* b) { return set_maxc(b, "00010"); }, 0xF8, ACP_SUCCESS, "F8"},
      {"set_drt answered FC", [](char* b) { return set_drt(b, "010"); }, 0xFC, ACP_WRONG_REPLY, ""},
      {"req_time answered FC", [](char* b) { return req_time(b); }, 0xFC, ACP_WRONG_REPLY, ""},
      {"req_time answered FB", [](char* b) { return req_time(b); }, 0xFB, ACP_WRONG_REPLY, ""},
      {"req_card answered FC", [](char* b) { return req_card(b, "00100001"); }, 0xFC, ACP_SUCCESS, "FC"},
  };
  // The refusal is armed before each call, so every case starts with the status it names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.faults().refusal.arm(c.status);
    CallerBuffer buffer(kPort, kNewer);
    // The same status is taken or refused by call: F8 is success for set_maxc but wrong for
    // set_drt, and FC is success for req_card but wrong for set_drt and req_time.
    EXPECT_EQ(c.call(buffer.data()), c.code);
    // A wrong reply leaves the text blank, since padded("") is compared; a taken status shows as
    // its two letters.
    EXPECT_EQ(buffer.result(), padded(c.text));
    EXPECT_TRUE(buffer.guardIntact());
  }
}

// Every refused call must return before anything is written to the line; code is ACP_INVALID
// unless the row names another.
struct RefusedCase {
  const char* name;
  Call call;
  // Only the key-number rows override this, with ACP_KEY_REFUSED, which keeps a refused key number
  // apart from a malformed argument.
  int code = ACP_INVALID;
};

// Sixty-four hex digits, thirty-two bytes, used as the bitmap that set_stdraw accepts in length
// and form, so its other rows fail only on the argument they name.
const char kBitmap[] = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
// The same sixty-four characters with only the last turned into a non-hex letter, so the refusal
// rests on that one digit.
const char kBitmapNotHex[] = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFG";

// One or more cases for every argument form, and each call's own limits.
const RefusedCase kRefused[] = {
    // Byte numbers and small numbers.
    {"rst_panel above 07", [](char* b) { return rst_panel(b, "08"); }},
    {"rst_panel one digit", [](char* b) { return rst_panel(b, "7"); }},
    {"set_drt above 255", [](char* b) { return set_drt(b, "256"); }},
    {"set_dot second not a number", [](char* b) { return set_dot(b, "010", "25x"); }},
    {"set_debl first above 255", [](char* b) { return set_debl(b, "300", "001"); }},
    {"set_adjust above 127", [](char* b) { return set_adjust(b, "128"); }},
    {"set_maxc above 65535", [](char* b) { return set_maxc(b, "65536"); }},
    {"set_maxc not digits", [](char* b) { return set_maxc(b, "6553a"); }},
    // Clock: BCD pairs of decimal digits within their ranges.
    {"set_time weekday 07", [](char* b) { return set_time(b, "26121307153010"); }},
    {"set_time month 13", [](char* b) { return set_time(b, "26131306153010"); }},
    {"set_time day 00", [](char* b) { return set_time(b, "26120006153010"); }},
    {"set_time hour 24", [](char* b) { return set_time(b, "26121306243010"); }},
    {"set_time second 60", [](char* b) { return set_time(b, "26121306153060"); }},
    {"set_time hex digit", [](char* b) { return set_time(b, "2612130615301A"); }},
    {"set_time short", [](char* b) { return set_time(b, "2612130615301"); }},
    // Flag characters and other characters.
    {"set_auto flag 2", [](char* b) { return set_auto(b, "2", "0730"); }},
    {"set_auto minute 60", [](char* b) { return set_auto(b, "1", "0760"); }},
    {"set_pw_ctl level 5", [](char* b) { return set_pw_ctl(b, "1", "5"); }},
    {"set_pw_ctl level 0", [](char* b) { return set_pw_ctl(b, "1", "0"); }},
    {"enab_pass second flag 2", [](char* b) { return enab_pass(b, "1", "2"); }},
    {"set_anti flag letter", [](char* b) { return set_anti(b, "x", "0"); }},
    {"interf_enab empty", [](char* b) { return interf_enab(b, ""); }},
    {"interf_enabic second flag empty", [](char* b) { return interf_enabic(b, "1", ""); }},
    {"set_buzz fourth flag", [](char* b) { return set_buzz(b, "1", "1", "1", "2"); }},
    {"set_buzzic first flag", [](char* b) { return set_buzzic(b, "a", "1", "1", "1"); }},
    {"enab_alarm seventh flag", [](char* b) { return enab_alarm(b, "1", "0", "0", "1", "1", "0", "9"); }},
    {"enab_alarmic fourth flag", [](char* b) { return enab_alarmic(b, "1", "0", "0", " ", "1", "0", "1"); }},
    {"set_plid value 08", [](char* b) { return set_plid(b, "08", "03", "1", "0", "1", "1"); }},
    {"set_plid fourth flag", [](char* b) { return set_plid(b, "05", "03", "1", "0", "1", "2"); }},
    {"set_wiegand digits", [](char* b) { return set_wiegand(b, "1", "1", "0", "26a2"); }},
    {"set_facility count 9", [](char* b) { return set_facility(b, "1", "9", "012255000001002003004005"); }},
    {"set_facility flag", [](char* b) { return set_facility(b, "2", "1", "012255000001002003004005"); }},
    {"set_facility eighth code 256", [](char* b) { return set_facility(b, "1", "1", "012255000001002003004256"); }},
    {"set_facility codes short", [](char* b) { return set_facility(b, "1", "1", "01225500000100200300400"); }},
    // Card texts, PINs and card classes.
    {"send_card site 256", [](char* b) { return send_card(b, "25600001", "1234", "0"); }},
    {"send_card card 65536", [](char* b) { return send_card(b, "00165536", "1234", "0"); }},
    {"send_card PIN letter E", [](char* b) { return send_card(b, "00100001", "12E4", "0"); }},
    {"send_card class 14", [](char* b) { return send_card(b, "00100001", "1234", "E"); }},
    {"del_card short card", [](char* b) { return del_card(b, "0010000"); }},
    {"req_card card not digits", [](char* b) { return req_card(b, "0010000x"); }},
    {"send_expc month 13", [](char* b) { return send_expc(b, "00100001", "261301"); }},
    {"send_expc day 00", [](char* b) { return send_expc(b, "00100001", "260100"); }},
    {"req_expc site 999", [](char* b) { return req_expc(b, "99900001"); }},
    {"del_expc empty", [](char* b) { return del_expc(b, ""); }},
    // Time zones, periods and day codes.
    {"set_tz zone 0", [](char* b) { return set_tz(b, "0", "MON", "08001200", "00000000", "00000000", "00000000"); }},
    {"set_tz zone C", [](char* b) { return set_tz(b, "C", "MON", "08001200", "00000000", "00000000", "00000000"); }},
    {"set_tz day 33", [](char* b) { return set_tz(b, "1", "33", "08001200", "00000000", "00000000", "00000000"); }},
    {"set_tz day 00", [](char* b) { return set_tz(b, "1", "00", "08001200", "00000000", "00000000", "00000000"); }},
    {"set_tz unknown day code", [](char* b) { return set_tz(b, "1", "XYZ", "08001200", "00000000", "00000000", "00000000"); }},
    {"set_tz hour 24", [](char* b) { return set_tz(b, "1", "MON", "24001200", "00000000", "00000000", "00000000"); }},
    {"set_tz fourth period minute 60", [](char* b) { return set_tz(b, "1", "MON", "08001200", "00000000", "00000000", "08601200"); }},
    {"req_tz zone 0", [](char* b) { return req_tz(b, "0", "MON"); }},
    {"set_sz mode X", [](char* b) { return set_sz(b, "X", "MON", "07000800", "00000000"); }},
    {"set_sz day number", [](char* b) { return set_sz(b, "K", "01", "07000800", "00000000"); }},
    {"set_hol 30 February", [](char* b) { return set_hol(b, "0230"); }},
    {"set_hol 31 April", [](char* b) { return set_hol(b, "0431"); }},
    {"set_hol month 13", [](char* b) { return set_hol(b, "1301"); }},
    {"set_holic month 13", [](char* b) { return set_holic(b, "991301"); }},
    {"set_holic day 32", [](char* b) { return set_holic(b, "990132"); }},
    {"set_holic year not digits", [](char* b) { return set_holic(b, "9a1231"); }},
    // Keys, PINs, memory.
    {"change_key 07", [](char* b) { return change_key(b, "07", "0123456789AB"); }, ACP_KEY_REFUSED},
    {"change_key 63", [](char* b) { return change_key(b, "63", "0123456789AB"); }, ACP_KEY_REFUSED},
    {"change_key 64", [](char* b) { return change_key(b, "64", "0123456789AB"); }},
    {"change_key key not hex", [](char* b) { return change_key(b, "04", "0123456789AG"); }},
    {"change_keyic 03", [](char* b) { return change_keyic(b, "03", "A", "0123456789AB"); }, ACP_KEY_REFUSED},
    {"change_keyic letter C", [](char* b) { return change_keyic(b, "04", "C", "0123456789AB"); }},
    {"alarm_pass flag 2", [](char* b) { return alarm_pass(b, "2", "1234"); }},
    {"alarm_pass PIN short", [](char* b) { return alarm_pass(b, "1", "123"); }},
    {"x_alarm_pass second PIN", [](char* b) { return x_alarm_pass(b, "1", "1234", "12A4"); }},
    {"req_mem address not hex", [](char* b) { return req_mem(b, "G0", "05"); }},
    {"req_mem count 31", [](char* b) { return req_mem(b, "10", "31"); }},
    {"req_ram address 65536", [](char* b) { return req_ram(b, "65536", "1"); }},
    {"req_ram count 0", [](char* b) { return req_ram(b, "00000", "0"); }},
    // Display.
    {"set_l1 selector 2", [](char* b) { return set_l1(b, "2Gate"); }},
    {"set_l1 21 characters", [](char* b) { return set_l1(b, "0123456789012345678901"); }},
    {"set_stdraw value 36", [](char* b) { return set_stdraw(b, "36", "0", kBitmap); }},
    {"set_stdraw row 5", [](char* b) { return set_stdraw(b, "01", "5", kBitmap); }},
    {"set_stdraw bitmap not hex", [](char* b) { return set_stdraw(b, "01", "0", kBitmapNotHex); }},
    {"set_stast value 37", [](char* b) { return set_stast(b, "37", "A", "/nonexistent/index", "/nonexistent/font"); }},
    {"set_chinese without its files", [](char* b) { return set_chinese(b, "A", "/nonexistent/index", "/nonexistent/font"); }},
};

// Each case must return its code, leave the text blank, keep the buffer's guard intact and send
// nothing.
TEST(CommandsSettings, EveryRefusedArgumentLeavesTheLineQuietAndTheTextBlank) {
  PanelTestLine com4(kPort, {panelAt(kNewer)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com4.line();
  // The line's received bytes are never cleared in this loop, so the check below must hold at zero
  // across all cases together.
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    // A fresh buffer per case keeps the blank-text check from seeing text left by an earlier call.
    CallerBuffer buffer(kPort, kNewer);
    EXPECT_EQ(c.call(buffer.data()), c.code);
    EXPECT_EQ(buffer.result(), kBlankResult);
    EXPECT_TRUE(buffer.guardIntact());
    // The count of received bytes must stay at 0 for 10ms after each call, showing the argument
    // was refused before any frame was built or sent.
    EXPECT_TRUE(lineStaysAt(line, 0, 10ms));
  }
  // The same panel answers a good call afterwards: the line was usable all along.
  CallerBuffer buffer(kPort, kNewer);
  // Key number 06 is accepted where 07 was refused, so this call reaches the panel; a refusal here
  // would mean the refused calls above had left the line or port unusable.
  EXPECT_EQ(change_key(buffer.data(), "06", "0123456789AB"), ACP_SUCCESS);
  // The panel's "FB" shows that the request went out and the answer came back on the same line the
  // refused calls left untouched.
  EXPECT_EQ(buffer.result(), padded("FB"));
}

}  // namespace
}  // namespace acpanel_e2e
