// The table of plain settings and queries: the request bytes of every row in
// both panel generations, the refusals before sending, the result texts of
// replies, and when the panel is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/command_table.h"
#include "acpanel/tests/cmd_scripted_panel.h"

namespace acpanel::commands {
namespace {

using testing::Bytes;
using testing::replyFrame;
using testing::ScriptedPanel;

// A command name, its argument texts, and the command byte and data bytes the row must put on the
// line for them.
struct RequestCase {
  const char* name;
  std::vector<const char*> args;
  std::uint8_t command;
  Bytes data;
};

// Runs `name` against a panel that accepts (settings) or stays silent
// (queries); gives what went out on the line.
std::vector<testing::SentRequest> requestsOf(const char* name, const std::vector<const char*>& args,
                                             int* code = nullptr) {
  // One FB reply is queued whatever the command. Only what was sent is returned, plus the code
  // when asked for.
  ScriptedPanel panel;
  panel.replies.push_back(replyFrame(0xFB));
  std::string result;
  const int got = run(panel, commandRow(name), args, result);
  if (code != nullptr) *code = got;
  return panel.sent;
}

// One good request per row at least, both generations where they differ.
std::vector<RequestCase> requestCases() {
  // Worked forms: "00300" becomes 01 2C, a big-endian 16-bit number, and "2359" becomes 23 59 in
  // BCD. A flag argument goes out as its ASCII character ('1' is 0x31). The ic rows instead pack
  // their flags into one byte with the first flag as bit 0, so "1","0","1","1" gives 0x0D.
  // set_holic packs year, month and day into seven, four and five bits, so "991231" gives C7 9F. A
  // period of "00000000" goes out as AA AA AA AA.
  return {
      {"rst_cntl", {}, 0xEB, {0xEB, 0xEB}},
      {"rst_alarm", {}, 0xC8, {}},
      {"rst_panel", {"07"}, 0xEC, {0x07}},
      {"pc_open", {}, 0xBD, {}},
      {"clr_hol", {}, 0xCD, {}},
      {"del_allx", {}, 0xE6, {}},
      {"del_allc", {}, 0xCE, {}},
      {"req_totx", {}, 0xE5, {}},
      {"req_totc", {}, 0xD4, {}},
      {"req_maxt", {}, 0xD7, {}},
      {"req_maxc", {}, 0xD1, {}},
      {"req_n_tns", {}, 0xD8, {}},
      {"req_drt", {}, 0xD2, {}},
      {"req_dot", {}, 0xD3, {}},
      {"req_adjust", {}, 0xA1, {}},
      {"req_ver", {}, 0xB2, {}},
      {"req_mode", {}, 0xEA, {}},
      {"req_time", {}, 0xED, {}},
      {"set_time", {"99123106235959"}, 0xEE, {0x99, 0x12, 0x31, 0x06, 0x23, 0x59, 0x59}},
      {"set_maxc", {"00300"}, 0xC9, {0x01, 0x2C}},
      {"set_maxc", {"65535"}, 0xC9, {0xFF, 0xFF}},
      {"set_drt", {"255"}, 0xCA, {0xFF}},
      {"set_dot", {"001", "200"}, 0xCB, {0x01, 0xC8}},
      {"set_debl", {"010", "020"}, 0xE2, {0x0A, 0x14}},
      {"set_adjust", {"127"}, 0xA2, {0x7F}},
      {"set_auto", {"1", "2359"}, 0xBF, {0x31, 0x23, 0x59}},
      {"set_pw_ctl", {"0", "4"}, 0xC5, {0x30, 0x34}},
      {"enab_pass", {"1", "0"}, 0xF3, {0x31, 0x30}},
      {"set_anti", {"0", "1"}, 0xA0, {0x30, 0x31}},
      {"interf_enab", {"1"}, 0xB6, {0x31}},
      {"interf_enabic", {"0", "1"}, 0xB6, {0x02}},
      {"set_buzz", {"1", "0", "1", "1"}, 0xB5, {0x31, 0x30, 0x31, 0x31}},
      {"set_buzzic", {"1", "0", "1", "1"}, 0xB5, {0x0D}},
      {"enab_alarm", {"1", "0", "0", "0", "0", "0", "1"}, 0xC6, {0x31, 0x30, 0x30, 0x30, 0x30, 0x30, 0x31}},
      {"enab_alarmic", {"1", "0", "0", "0", "0", "0", "1"}, 0xC6, {0x41}},
      {"set_plid", {"05", "03", "1", "0", "1", "1"}, 0xEF, {0x0D, 0x03, 0x03}},
      {"set_plid", {"07", "00", "0", "1", "1", "0"}, 0xEF, {0x07, 0x08, 0x01}},
      {"set_wiegand", {"1", "0", "1", "2637"}, 0xA3, {0x31, 0x30, 0x31, 0x26, 0x37}},
      {"set_facility", {"1", "2", "001002003004005006007255"}, 0xA4,
       {0x31, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF}},
      {"req_facility", {}, 0xA5, {}},
      {"req_auto", {}, 0xBE, {}},
      {"send_card", {"25565534", "12FF", "D"}, 0xDF, {0xFF, 0xFF, 0xFE, 0x12, 0xFF, 0x0D}},
      {"send_card", {"00000000", "ffff", "0"}, 0xDF, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00}},
      {"del_card", {"00100001"}, 0xCF, {0x01, 0x00, 0x01}},
      {"req_card", {"00100001"}, 0xDE, {0x01, 0x00, 0x01}},
      {"send_expc", {"00100001", "261231"}, 0xE9, {0x01, 0x00, 0x01, 0x26, 0x12, 0x31}},
      {"req_expc", {"01065535"}, 0xE8, {0x0A, 0xFF, 0xFF}},
      {"del_expc", {"01000256"}, 0xE7, {0x0A, 0x01, 0x00}},
      {"set_tz", {"B", "mon", "08001200", "13001800", "00000000", "23592359"}, 0xDB,
       {0x0B, 0x01, 0x08, 0x00, 0x12, 0x00, 0x13, 0x00, 0x18, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x23, 0x59, 0x23,
        0x59}},
      {"req_tz", {"1", "HOL"}, 0xDA, {0x01, 0x07}},
      {"req_tz", {"a", "32"}, 0xDA, {0x0A, 0x20}},
      {"set_sz", {"E", "SAT", "08001200", "00000000"}, 0xE4,
       {0x04, 0x06, 0x08, 0x00, 0x12, 0x00, 0xAA, 0xAA, 0xAA, 0xAA}},
      {"set_hol", {"0229"}, 0xD6, {0x02, 0x29}},
      {"set_hol", {"1231"}, 0xD6, {0x12, 0x31}},
      {"set_holic", {"991231"}, 0xD6, {0xC7, 0x9F}},
      {"set_holic", {"000101"}, 0xD6, {0x00, 0x21}},
      {"req_hol", {}, 0xD5, {}},
      {"req_holic", {}, 0xD5, {}},
      {"change_key", {"62", "0123456789AB"}, 0xB1, {0x3E, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
      {"change_keyic", {"00", "b", "ffffffffffff"}, 0xB1, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"alarm_pass", {"1", "12FF"}, 0xB0, {0x12, 0xFF, 0x31}},
      {"x_alarm_pass", {"0", "1234", "56f8"}, 0xB0, {0x12, 0x34, 0x56, 0xF8, 0x30}},
      {"req_mem", {"a0", "30"}, 0xB3, {0xA0, 0x1E}},
      {"req_ram", {"65535", "9"}, 0xC2, {0xFF, 0xFF, 0x09}},
  };
}

TEST(CommandTable, EveryRowSendsItsCommandAndDataBytes) {
  for (const RequestCase& c : requestCases()) {
    SCOPED_TRACE(c.name);
    const auto sent = requestsOf(c.name, c.args);
    // Exactly one frame must go out; a row that sent a second frame fails here.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, c.command);
    EXPECT_EQ(sent[0].data, c.data);
  }
}

TEST(CommandTable, EveryRowHasARequestCase) {
  const std::vector<RequestCase> cases = requestCases();
  for (const CommandRow& row : commandTable()) {
    bool covered = false;
    // Rows are matched by name only, so one case with any valid arguments covers a row.
    for (const RequestCase& c : cases) covered = covered || row.name == c.name;
    EXPECT_TRUE(covered) << row.name;
  }
}

// A refused call must return its code with nothing written to the line.
TEST(CommandTable, BadArgumentsAreRefusedBeforeSending) {
  struct Refusal {
    const char* name;
    std::vector<const char*> args;
    int code;
  };
  // set_hol takes 0229 but refuses 0230, since with no year February allows 29 days. change_key
  // refuses key numbers 07 and 63 with 'Z', but 64 and a non-hex key with 'V'. The set_drt row
  // with a null argument checks that a missing text is refused rather than read.
  const std::vector<Refusal> cases = {
      {"set_time", {"99123107235959"}, 'V'},  // weekday 07
      {"set_time", {"99133106235959"}, 'V'},  // month 13
      {"set_time", {"9912310623595"}, 'V'},   // one digit short
      {"set_time", {"99123106236059"}, 'V'},  // minute 60
      {"set_hol", {"0230"}, 'V'},
      {"set_hol", {"0431"}, 'V'},
      {"set_hol", {"0100"}, 'V'},
      {"set_hol", {"1301"}, 'V'},
      {"set_holic", {"991301"}, 'V'},
      {"set_holic", {"991232"}, 'V'},
      {"change_key", {"07", "0123456789AB"}, 'Z'},
      {"change_key", {"63", "0123456789AB"}, 'Z'},
      {"change_key", {"64", "0123456789AB"}, 'V'},
      {"change_key", {"04", "0123456789AG"}, 'V'},
      {"change_keyic", {"03", "A", "0123456789AB"}, 'Z'},
      {"change_keyic", {"04", "C", "0123456789AB"}, 'V'},
      {"rst_panel", {"08"}, 'V'},
      {"set_maxc", {"65536"}, 'V'},
      {"set_drt", {"256"}, 'V'},
      {"set_drt", {nullptr}, 'V'},
      {"set_adjust", {"128"}, 'V'},
      {"set_auto", {"1", "2360"}, 'V'},
      {"set_auto", {"2", "2359"}, 'V'},
      {"set_pw_ctl", {"1", "5"}, 'V'},
      {"interf_enabic", {"1", "2"}, 'V'},
      {"set_plid", {"08", "00", "0", "0", "0", "0"}, 'V'},
      {"set_facility", {"1", "9", "001002003004005006007255"}, 'V'},
      {"set_facility", {"1", "2", "001002003004005006007256"}, 'V'},
      {"set_wiegand", {"1", "0", "1", "26A7"}, 'V'},
      {"del_card", {"25600001"}, 'V'},
      {"del_card", {"00165536"}, 'V'},
      {"del_card", {"0010000"}, 'V'},
      {"send_card", {"00100001", "12E4", "0"}, 'V'},
      {"send_card", {"00100001", "1234", "E"}, 'V'},
      {"send_expc", {"00100001", "261300"}, 'V'},
      {"set_tz", {"C", "MON", "08001200", "13001800", "00000000", "00000000"}, 'V'},
      {"set_tz", {"0", "MON", "08001200", "13001800", "00000000", "00000000"}, 'V'},
      {"set_tz", {"1", "33", "08001200", "13001800", "00000000", "00000000"}, 'V'},
      {"set_tz", {"1", "MON", "24001200", "13001800", "00000000", "00000000"}, 'V'},
      {"set_sz", {"X", "MON", "08001200", "13001800"}, 'V'},
      {"set_sz", {"K", "05", "08001200", "13001800"}, 'V'},
      {"alarm_pass", {"1", "1F2"}, 'V'},
      {"req_mem", {"A0", "31"}, 'V'},
      {"req_ram", {"00100", "0"}, 'V'},
  };
  for (const Refusal& c : cases) {
    // The null argument of set_drt shows as "null" so that the trace text can still be built.
    SCOPED_TRACE(std::string(c.name) + " " + (c.args[0] ? c.args[0] : "null"));
    int code = 0;
    // An empty list means the command never reached the panel.
    EXPECT_TRUE(requestsOf(c.name, c.args, &code).empty());
    EXPECT_EQ(code, c.code);
  }
}

// One query against one scripted reply.
struct Replied {
  // The code and result text of one run, plus each acknowledgement the panel received, true for a
  // good one.
  int code;
  std::string result;
  std::vector<bool> acknowledgements;
};

Replied ask(const char* name, std::vector<const char*> args, Bytes reply) {
  ScriptedPanel panel;
  panel.replies.push_back(std::move(reply));
  Replied out;
  out.code = run(panel, commandRow(name), args, out.result);
  out.acknowledgements = panel.acknowledgements;
  return out;
}

// F8 counts as accepted for set_maxc but is wrong for set_drt, so acceptF8 is a per-row choice.
TEST(CommandTable, RepliesBecomeResultTexts) {
  struct ReplyCase {
    const char* name;
    std::vector<const char*> args;
    Bytes reply;
    int code;
    std::string result;
  };
  // Result texts put the status in hex first, then the data in each command's own form. E5 FF FF
  // reads "E565535". D8 with 00 01 27 0F reads "00001" then "9999", and 27 10 (10000) is refused.
  // req_facility gives 'A' for flag '1', then only as many decimal triples as its count byte. A
  // card in the reply that differs from the one asked for fails. 0xFA, 0xFD and silence ('R')
  // leave the text empty.
  const std::vector<ReplyCase> cases = {
      {"set_drt", {"010"}, replyFrame(0xFB), 'S', "FB"},
      {"set_maxc", {"00010"}, replyFrame(0xF8), 'S', "F8"},
      {"set_drt", {"010"}, replyFrame(0xF8), 'W', ""},
      {"set_drt", {"010"}, replyFrame(0xFA), 0xFA, ""},
      {"set_drt", {"010"}, replyFrame(0xFD), 0xFD, ""},
      {"set_drt", {"010"}, {}, 'R', ""},
      {"req_totx", {}, replyFrame(0xE5, {0xFF, 0xFF}), 'S', "E565535"},
      {"req_totx", {}, replyFrame(0xE5, {0xFF}), 'W', ""},
      {"req_totx", {}, replyFrame(0xE4, {0xFF, 0xFF}), 'W', ""},
      {"req_n_tns", {}, replyFrame(0xD8, {0x00, 0x01, 0x27, 0x0F}), 'S', "D8000019999"},
      {"req_n_tns", {}, replyFrame(0xD8, {0x00, 0x01, 0x27, 0x10}), 'W', ""},
      {"req_drt", {}, replyFrame(0xD2, {0x07}), 'S', "D2007"},
      {"req_ver", {}, replyFrame(0xB2, {0x3A}), 'S', "B23A"},
      {"req_time", {}, replyFrame(0xED, {0x26, 0x12, 0x13, 0x00, 0x23, 0x59, 0x01}), 'S', "ED26121300235901"},
      {"req_facility", {}, replyFrame(0xA5, {'1', 2, 5, 10, 255, 0, 0, 0, 0, 0}), 'S', "A5A2005010"},
      {"req_facility", {}, replyFrame(0xA5, {'0', 0, 5, 10, 255, 0, 0, 0, 0, 0}), 'S', "A5B0"},
      {"req_facility", {}, replyFrame(0xA5, {'2', 0, 5, 10, 255, 0, 0, 0, 0, 0}), 'W', ""},
      {"req_facility", {}, replyFrame(0xA5, {'1', 9, 5, 10, 255, 0, 0, 0, 0, 0}), 'W', ""},
      {"req_auto", {}, replyFrame(0xBE, {'1', 0x07, 0x30}), 'S', "BE10730"},
      {"req_auto", {}, replyFrame(0xBE, {'x', 0x07, 0x30}), 'S', "BE00730"},
      {"req_card", {"00100001"}, replyFrame(0xDE, {1, 0, 1, 0x12, 0xFF, 0x2D}), 'S', "DE00100001" "12FF" "D2"},
      {"req_card", {"00100001"}, replyFrame(0xDE, {1, 0, 2, 0x12, 0xFF, 0x2D}), 'W', ""},
      {"req_card", {"00100001"}, replyFrame(0xDE, {1, 0, 1, 0x1A, 0xFF, 0x2D}), 'W', ""},
      {"req_card", {"00100001"}, replyFrame(0xFC), 'S', "FC"},
      {"req_card", {"00100001"}, replyFrame(0xFC, {0x01}), 'W', ""},
      {"req_expc", {"00100001"}, replyFrame(0xE8, {1, 0, 1, 0x26, 0x12, 0x31}), 'S', "E800100001261231"},
      {"req_expc", {"00100001"}, replyFrame(0xE8, {1, 0, 1, 0x26, 0x13, 0x31}), 'W', ""},
      {"req_tz", {"1", "MON"},
       replyFrame(0xDA, {1, 1, 0x08, 0x00, 0x12, 0x30, 0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0, 0x23, 0x59, 0x23, 0x59}),
       'S', "DA" "08001230" "00000000" "00000000" "23592359"},
      {"req_tz", {"1", "MON"},
       replyFrame(0xDA, {1, 1, 0x24, 0x00, 0x12, 0x30, 0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0, 0x23, 0x59, 0x23, 0x59}),
       'W', ""},
      {"req_holic", {}, replyFrame(0xD5, {0xC7, 0x9F}), 'S', "D5991231"},
      {"req_holic", {}, replyFrame(0xD5, {0x00, 0x5E}), 'W', ""},  // 30 February
      {"req_hol", {}, replyFrame(0xD5, {0x02, 0x29}), 'S', "D50229"},
      {"req_hol", {}, replyFrame(0xD5, {0x02, 0x30}), 'W', ""},
      {"req_mem", {"10", "03"}, replyFrame(0xB3, {0, 128, 255}), 'S', "B3000128255"},
      {"req_mem", {"10", "03"}, replyFrame(0xB3, {0, 128}), 'W', ""},
      {"req_ram", {"00100", "2"}, replyFrame(0xC2, {9, 99}), 'S', "C2009099"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " -> " + c.result);
    const Replied replied = ask(c.name, c.args, c.reply);
    EXPECT_EQ(replied.code, c.code);
    EXPECT_EQ(replied.result, c.result);
  }
}

TEST(CommandTable, ModeQueryAnswersGoodAndWrongRepliesOnly) {
  Bytes damaged = replyFrame(0xEA, {0x20});
  // Flipping the low bit of the check byte leaves the XOR from the status on at 1, so the frame
  // fails its check.
  damaged.back() ^= 0x01;
  struct ModeCase {
    Bytes reply;
    int code;
    std::string result;
    std::vector<bool> acknowledgements;
  };
  // A mode reply that is damaged, one byte too long, or cut off after its status gets a negative
  // acknowledgement. Rejections and silence get none, and only a good reply gets a positive one.
  const std::vector<ModeCase> cases = {
      {replyFrame(0xEA, {0x20}), 'S', "EAP", {true}},
      {replyFrame(0xEA, {0xDF}), 'S', "EAD", {true}},
      {damaged, 'W', "", {false}},
      {replyFrame(0xEA, {0x20, 0x00}), 'W', "", {false}},
      {{0x81, 0x07, 0xEA}, 'W', "", {false}},
      {replyFrame(0xFA), 0xFA, "", {}},
      {replyFrame(0xFD), 0xFD, "", {}},
      {{}, 'R', "", {}},
  };
  for (const ModeCase& c : cases) {
    const Replied replied = ask("req_mode", {}, c.reply);
    EXPECT_EQ(replied.code, c.code);
    EXPECT_EQ(replied.result, c.result);
    EXPECT_EQ(replied.acknowledgements, c.acknowledgements);
  }
}

TEST(CommandTable, HolidayQueriesAcknowledgeOnlyAHolidayThatPassedEveryCheck) {
  EXPECT_EQ(ask("req_hol", {}, replyFrame(0xD5, {0x12, 0x25})).acknowledgements, std::vector<bool>{true});
  EXPECT_TRUE(ask("req_hol", {}, replyFrame(0xD5, {0x13, 0x25})).acknowledgements.empty());
  // An FC reply reports nothing, so nothing is acknowledged.
  EXPECT_TRUE(ask("req_hol", {}, replyFrame(0xFC)).acknowledgements.empty());
  EXPECT_EQ(ask("req_holic", {}, replyFrame(0xD5, {0xC7, 0x9F})).acknowledgements, std::vector<bool>{true});
  // C7 BF packs year 99, month 13, day 31. The frame passes its checks but the date does not, so
  // there is no acknowledgement.
  EXPECT_TRUE(ask("req_holic", {}, replyFrame(0xD5, {0xC7, 0xBF})).acknowledgements.empty());  // month 13
}

TEST(CommandTable, WaitsFollowTheCommand) {
  // Each request records the waits its command chose, so the first-byte wait can be read back per
  // row: 2000 ms for send_card, 60 ms for send_expc.
  EXPECT_EQ(requestsOf("send_card", {"00100001", "1234", "1"})[0].wait.firstByteMs, 2000);
  EXPECT_EQ(requestsOf("send_expc", {"00100001", "261231"})[0].wait.firstByteMs, 60);
  EXPECT_EQ(requestsOf("req_ver", {})[0].wait.firstByteMs, 800);
  EXPECT_EQ(requestsOf("req_card", {"00100001"})[0].wait.firstByteMs, 500);
  EXPECT_EQ(requestsOf("change_key", {"00", "0123456789AB"})[0].wait.firstByteMs, 300);
  // area is the most bytes read for the reply: 60 for req_mem, 25 for req_facility and 30 for
  // req_hol.
  EXPECT_EQ(requestsOf("req_mem", {"00", "30"})[0].wait.area, 60u);
  EXPECT_EQ(requestsOf("req_facility", {})[0].wait.area, 25u);
  EXPECT_EQ(requestsOf("req_hol", {})[0].wait.area, 30u);
}

}  // namespace
}  // namespace acpanel::commands
