// Queries through the exports against simulated panels: what a setting
// stored reads back in the query's text, counters and memory, replies whose
// values do not fit, the mode with its acknowledgements, and the walk
// through the holiday list.
#include <string>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

// Each test opens kPort on a simulated line, makes export calls through callPanel, and compares
// the text left in the caller's buffer against a padded expected string. Panel state set up
// through modify, earlier calls or fill persists for the whole test, so the order of cases within
// a test matters. Faults armed on a panel shape its next replies. Where acknowledgements matter,
// the tests check the exact bytes on the wire through line.received, receivedOnce and lineStaysAt.
constexpr int kPort = 5;
constexpr std::uint8_t kAddress = 9;

using Call = int (*)(char*);

// Takes head by value and appends tail to it. The tests use it to build the expected wire bytes: a
// request frame followed by the acknowledgement frame that answers the reply.
Bytes joined(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Runs `call` on a fresh buffer for the panel at kAddress: the code, with
// the text and guard checked by the caller through `buffer`.
struct Outcome {
  int code;
  std::string result;
  bool guardIntact;
};
// The default length is kBufferLength. A tighter length can be passed to show that the call writes
// nothing past it, because guardIntact is read after the call returns.
Outcome callPanel(Call call, std::size_t length = kBufferLength) {
  CallerBuffer buffer(kPort, kAddress, length);
  const int code = call(buffer.data());
  return {code, buffer.result(), buffer.guardIntact()};
}

// The entries run in order on one panel, so later ones rely on earlier ones: "deleted card"
// deletes the card that "stored card" wrote, and each capacity setting overwrites the previous
// one.
struct ReadBack {
  const char* name;
  Call set;        // nullptr: nothing set before the query
  Call query;
  const char* text;
};

// Each query after the setting that gives it something to say, in order on one panel.
const ReadBack kReadBacks[] = {
    {"clock", [](char* b) { return set_time(b, "26121306153010"); }, [](char* b) { return req_time(b); },
     "ED26121306153010"},
    {"stored card", [](char* b) { return send_card(b, "25565534", "12FF", "D"); },
     [](char* b) { return req_card(b, "25565534"); }, "DE2556553412FFD0"},
    {"unknown card", nullptr, [](char* b) { return req_card(b, "25565533"); }, "FC"},
    {"deleted card", [](char* b) { return del_card(b, "25565534"); }, [](char* b) { return req_card(b, "25565534"); },
     "FC"},
    {"expiry date", [](char* b) { return send_expc(b, "00165535", "261231"); },
     [](char* b) { return req_expc(b, "00165535"); }, "E800165535261231"},
    {"deleted expiry date", [](char* b) { return del_expc(b, "00165535"); },
     [](char* b) { return req_expc(b, "00165535"); }, "FC"},
    {"time zone by day code", [](char* b) { return set_tz(b, "B", "HOL", "08001200", "13001800", "00000000", "23592359"); },
     [](char* b) { return req_tz(b, "b", "hol"); }, "DA08001200130018000000000023592359"},
    {"time zone by day number", [](char* b) { return set_tz(b, "3", "05", "00000000", "00000000", "00000000", "00010002"); },
     [](char* b) { return req_tz(b, "3", "05"); }, "DA00000000000000000000000000010002"},
    {"time zone never set", nullptr, [](char* b) { return req_tz(b, "4", "MON"); }, "FC"},
    {"facility codes before any were set", nullptr, [](char* b) { return req_facility(b); }, "A5B0"},
    {"facility codes, as many as the count", [](char* b) { return set_facility(b, "1", "2", "012255000001002003004005"); },
     [](char* b) { return req_facility(b); }, "A5A2012255"},
    {"all eight facility codes", [](char* b) { return set_facility(b, "0", "8", "012255000001002003004005"); },
     [](char* b) { return req_facility(b); }, "A5B8012255000001002003004005"},
    {"automatic opening before any was set", nullptr, [](char* b) { return req_auto(b); }, "BE00000"},
    {"automatic opening", [](char* b) { return set_auto(b, "1", "0759"); }, [](char* b) { return req_auto(b); },
     "BE10759"},
    {"card capacity", [](char* b) { return set_maxc(b, "01500"); }, [](char* b) { return req_maxc(b); }, "D101500"},
    {"card capacity beyond the panel's (F8)", [](char* b) { return set_maxc(b, "30000"); },
     [](char* b) { return req_maxc(b); }, "D120000"},
    {"transaction capacity", nullptr, [](char* b) { return req_maxt(b); }, "D704000"},
    {"relay time", [](char* b) { return set_drt(b, "200"); }, [](char* b) { return req_drt(b); }, "D2200"},
    {"door open time", [](char* b) { return set_dot(b, "007", "255"); }, [](char* b) { return req_dot(b); }, "D3007"},
    {"adjust", [](char* b) { return set_adjust(b, "127"); }, [](char* b) { return req_adjust(b); }, "A1127"},
    {"version", nullptr, [](char* b) { return req_ver(b); }, "B221"},
};

TEST(CommandsQueries, WhatASettingStoredReadsBackInTheQuerysText) {
  PanelTestLine com5(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  for (const auto& c : kReadBacks) {
    SCOPED_TRACE(c.name);
    if (c.set != nullptr) {
      const Outcome set = callPanel(c.set);
      // A setting counts as done on FB or F8. "card capacity beyond the panel's" is expected to
      // give F8, and its query then reads back 20000 rather than the 30000 that was sent.
      EXPECT_TRUE(set.result == padded("FB") || set.result == padded("F8")) << set.result;
    }
    const Outcome query = callPanel(c.query);
    EXPECT_EQ(query.code, ACP_SUCCESS);
    EXPECT_TRUE(query.guardIntact);
    std::string text = query.result;
    // The clock was set with seconds 10. Any two-digit seconds value up to "12" is accepted and
    // then rewritten to "10", so the full text can be compared: a read of "11" becomes
    // "ED26121306153010".
    if (std::string(c.name) == "clock") {
      // The panel's clock runs on: its seconds may have moved by now.
      ASSERT_EQ(text.substr(0, 14), "ED261213061530");
      EXPECT_LE(text.substr(14, 2), "12");
      text.replace(14, 2, "10");
    }
    EXPECT_EQ(text, padded(c.text));
  }
}

TEST(CommandsQueries, CountersFollowTheRecordsAndCardsAndTheOlderPanelsVersion) {
  // Two panels share one line: kAddress is the current generation and kAddress + 1 is
  // Generation::Older. The older panel is used only for the version read at the end.
  PanelTestLines lines({{kPort, {panelAt(kAddress), panelAt(kAddress + 1, Generation::Older)}}});
  PanelDevice& panel = lines.line(kPort).panel(kAddress);
  panel.fill(12);  // ten transactions, records 4 and 9 are events
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  EXPECT_EQ(callPanel([](char* b) { return req_totx(b); }).result, padded("E500010"));
  // In the D8 text the first five digits follow the transactions: three req_trans1 reads take them
  // from 00010 to 00007. The trailing 0002 stays the same across those reads.
  EXPECT_EQ(callPanel([](char* b) { return req_n_tns(b); }).result, padded("D8000100002"));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(callPanel([](char* b) { return req_trans1(b); }).code, ACP_SUCCESS);
  EXPECT_EQ(callPanel([](char* b) { return req_n_tns(b); }).result, padded("D8000070002"));

  // The card total starts at zero, rises to two after two send_card calls, and returns to zero
  // after del_allc. del_allx then brings the transaction total back to zero.
  EXPECT_EQ(callPanel([](char* b) { return req_totc(b); }).result, padded("D400000"));
  callPanel([](char* b) { return send_card(b, "00100001", "1234", "0"); });
  callPanel([](char* b) { return send_card(b, "00200001", "1234", "0"); });
  EXPECT_EQ(callPanel([](char* b) { return req_totc(b); }).result, padded("D400002"));
  callPanel([](char* b) { return del_allc(b); });
  EXPECT_EQ(callPanel([](char* b) { return req_totc(b); }).result, padded("D400000"));
  callPanel([](char* b) { return del_allx(b); });
  EXPECT_EQ(callPanel([](char* b) { return req_totx(b); }).result, padded("E500000"));

  CallerBuffer older(kPort, kAddress + 1);
  EXPECT_EQ(req_ver(older.data()), ACP_SUCCESS);
  // The older panel answers the same version query with B212, while the newer one gives B221 in
  // kReadBacks.
  EXPECT_EQ(older.result(), padded("B212"));
}

TEST(CommandsQueries, MemoryReadsGiveEachByteAsThreeDigitsAndStayInsideTheBuffer) {
  PanelTestLine com5(kPort, {panelAt(kAddress)});
  com5.panel(kAddress).modify([](PanelState& s) {
    s.ram[0x1234] = 7;
    s.ram[0x1236] = 200;
    s.ram[0xFFFF] = 1;
  });
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  // The panel's memory holds n at byte n and wraps at 256.
  EXPECT_EQ(callPanel([](char* b) { return req_mem(b, "fe", "03"); }).result, padded("B3254255000"));
  // The req_ram address is decimal: 04660 is 0x1234. That gives 7, then 0 for the unplanted
  // 0x1235, then 200 at 0x1236.
  EXPECT_EQ(callPanel([](char* b) { return req_ram(b, "04660", "3"); }).result, padded("C2007000200"));
  EXPECT_EQ(callPanel([](char* b) { return req_ram(b, "65535", "1"); }).result, padded("C2001"));

  // Thirty bytes need 8 + 3 x 30 characters: exactly that, nothing past it.
  std::string thirty = "B3";
  for (int n = 0x10; n < 0x10 + 30; ++n) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", n);
    thirty += digits;
  }
  // The buffer length is exactly 98, so any character written after the thirtieth triple would
  // land in the guard.
  const Outcome full = callPanel([](char* b) { return req_mem(b, "10", "30"); }, 8 + 3 * 30);
  EXPECT_EQ(full.code, ACP_SUCCESS);
  EXPECT_EQ(full.result, thirty);
  EXPECT_TRUE(full.guardIntact);
}

// A change is applied through modify and is never undone, so later cases run on a panel that still
// holds earlier changes. Both time zone cases overwrite the same slot {1, 1}.
struct Unfit {
  const char* name;
  std::function<void(PanelState&)> change;
  Call query;
};

// Replies of the right status and length whose values do not fit the query's text.
const Unfit kUnfit[] = {
    {"PIN digit neither digit nor F",
     [](PanelState& s) { s.cards[velsim::panels::card_key(1, 2)] = {{0x1A, 0xFF}, 0}; },
     [](char* b) { return req_card(b, "00100002"); }},
    {"expiry month 13",
     [](PanelState& s) { s.expiry[velsim::panels::card_key(1, 2)] = {0x26, 0x13, 0x01}; },
     [](char* b) { return req_expc(b, "00100002"); }},
    {"time zone hour 0x24",
     [](PanelState& s) { s.time_zones[{1, 1}] = Bytes{0x24, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; },
     [](char* b) { return req_tz(b, "1", "MON"); }},
    {"time zone minute 0x60",
     [](PanelState& s) { s.time_zones[{1, 1}] = Bytes{0x08, 0, 0x12, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; },
     [](char* b) { return req_tz(b, "1", "MON"); }},
    {"facility flag neither 0 nor 1",
     [](PanelState& s) { s.settings[0xA4] = Bytes{'x', 1, 0, 0, 0, 0, 0, 0, 0, 0}; },
     [](char* b) { return req_facility(b); }},
    {"facility count 9",
     [](PanelState& s) { s.settings[0xA4] = Bytes{'1', 9, 0, 0, 0, 0, 0, 0, 0, 0}; },
     [](char* b) { return req_facility(b); }},
    {"holiday 30 February",
     [](PanelState& s) { s.holidays = {{0x02, 0x30}}; s.holiday_pointer = 0; },
     [](char* b) { return req_hol(b); }},
    {"packed holiday year 127, too large for two digits",
     [](PanelState& s) { s.holidays = {{0xFE, 0x21}}; s.holiday_pointer = 0; },  // year 127, January 1
     [](char* b) { return req_holic(b); }},
    {"packed holiday month 13",
     [](PanelState& s) { s.holidays = {{0x31, 0xA1}}; s.holiday_pointer = 0; },
     [](char* b) { return req_holic(b); }},
};

TEST(CommandsQueries, RepliesWhoseValuesDoNotFitGiveW) {
  PanelTestLine com5(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com5.panel(kAddress);
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  for (const auto& c : kUnfit) {
    SCOPED_TRACE(c.name);
    panel.modify(c.change);
    const Outcome outcome = callPanel(c.query);
    EXPECT_EQ(outcome.code, ACP_WRONG_REPLY);
    EXPECT_EQ(outcome.result, kBlankResult);
    EXPECT_TRUE(outcome.guardIntact);
  }
  // A bad holiday is not acknowledged: the panel offers it again.
  panel.modify([](PanelState& s) { s.holidays = {{0x02, 0x30}, {0x03, 0x01}}; s.holiday_pointer = 0; });
  EXPECT_EQ(callPanel([](char* b) { return req_hol(b); }).code, ACP_WRONG_REPLY);
  EXPECT_EQ(panel.snapshot().holiday_pointer, 0u);
}

// These are acknowledgement frames with no data, so the check byte equals the status, as in
// replyFrame: FB is positive and FA is negative.
const Bytes kGoodAnswer{0x81, 0x81, 0x81, kAddress, 0xFB, 0xFB};
const Bytes kBadAnswer{0x81, 0x81, 0x81, kAddress, 0xFA, 0xFA};

TEST(CommandsQueries, ModeReadsPOrDAndAnswersThePanelEitherWay) {
  PanelTestLine com5(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com5.panel(kAddress);
  PanelLine& line = com5.line();
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  const Bytes request = panelFrame(kAddress, 0xEA);
  const struct {
    std::uint8_t mode;
    const char* text;
  } modes[] = {{0x20, "EAP"}, {0xFF, "EAP"}, {0x00, "EAD"}, {0xDF, "EAD"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(int(m.mode));
    panel.modify([&](PanelState& s) { s.mode = m.mode; });
    line.received().clear();
    EXPECT_EQ(callPanel([](char* b) { return req_mode(b); }).result, padded(m.text));
    // Every good mode reply, P or D, is followed on the wire by exactly one positive
    // acknowledgement.
    const Bytes expected = joined(request, kGoodAnswer);
    EXPECT_EQ(receivedOnce(line, expected.size()), expected);
  }

  // A reply that ends in "W" is answered with the negative acknowledgement.
  panel.faults().bad_check.arm();
  line.received().clear();
  const Outcome spoilt = callPanel([](char* b) { return req_mode(b); });
  EXPECT_EQ(spoilt.code, ACP_WRONG_REPLY);
  EXPECT_EQ(spoilt.result, kBlankResult);
  const Bytes negative = joined(request, kBadAnswer);
  EXPECT_EQ(receivedOnce(line, negative.size()), negative);

  // A refusal is returned without any answer.
  panel.faults().refusal.arm(0xFD);
  line.received().clear();
  EXPECT_EQ(callPanel([](char* b) { return req_mode(b); }).code, ACP_REFUSED);
  EXPECT_EQ(receivedOnce(line, request.size()), request);
  EXPECT_TRUE(lineStaysAt(line, request.size()));
}

// The holiday walk of both generations: each good entry acknowledged, "FC"
// at the end; a damaged reply does not move the panel on.
TEST(CommandsQueries, HolidayReadsWalkTheListWithAcknowledgements) {
  constexpr std::uint8_t kOlderAddress = kAddress + 1;
  PanelTestLine com5(kPort, {panelAt(kAddress), panelAt(kOlderAddress, Generation::Older)});
  PanelLine& line = com5.line();
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  // The older panel takes MMDD dates through set_hol, and the newer panel takes YYMMDD dates
  // through set_holic. Each panel keeps its own list.
  CallerBuffer setting(kPort, kOlderAddress);
  for (const char* date : {"0101", "0229", "1231"}) ASSERT_EQ(set_hol(setting.data(), date), ACP_SUCCESS);
  for (const char* date : {"991231", "000229"}) {
    CallerBuffer newer(kPort, kAddress);
    ASSERT_EQ(set_holic(newer.data(), date), ACP_SUCCESS);
  }

  const Bytes olderRequest = panelFrame(kOlderAddress, 0xD5);
  const Bytes olderAnswer{0x81, 0x81, 0x81, kOlderAddress, 0xFB, 0xFB};
  PanelDevice& older = com5.panel(kOlderAddress);
  // The damaged first read is not acknowledged, so the walk's second step reads 0101 again instead
  // of moving on to 0229.
  older.faults().bad_check.arm();  // the first read is damaged
  const struct {
    int code;
    const char* text;
    bool answered;
  } walk[] = {{ACP_WRONG_REPLY, "", false}, {ACP_SUCCESS, "D50101", true}, {ACP_SUCCESS, "D50229", true},
              {ACP_SUCCESS, "D51231", true}, {ACP_SUCCESS, "FC", false}};
  for (const auto& step : walk) {
    SCOPED_TRACE(step.text);
    line.received().clear();
    CallerBuffer buffer(kPort, kOlderAddress);
    EXPECT_EQ(req_hol(buffer.data()), step.code);
    EXPECT_EQ(buffer.result(), padded(step.text));
    const Bytes expected = step.answered ? joined(olderRequest, olderAnswer) : olderRequest;
    EXPECT_EQ(receivedOnce(line, expected.size()), expected);
    // The 30ms window shows that nothing, acknowledgement or otherwise, follows the expected
    // bytes.
    EXPECT_TRUE(lineStaysAt(line, expected.size(), 30ms));
  }

  // The newer panel has no fault armed, so both of its entries come back in the order they were
  // stored, followed by FC.
  for (const char* text : {"D5991231", "D5000229", "FC"}) {
    CallerBuffer buffer(kPort, kAddress);
    EXPECT_EQ(req_holic(buffer.data()), ACP_SUCCESS);
    EXPECT_EQ(buffer.result(), padded(text));
  }
}

}  // namespace
}  // namespace acpanel_e2e
