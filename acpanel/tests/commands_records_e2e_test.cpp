// Transaction and event records through the exports against simulated
// panels: numbered reads in both layouts with their letters, special cards
// and event mnemonics, the raw hex read, the older panel's year rule, the
// single reads with their acknowledgements, a long reading loop, and the
// conversion of record texts in place.
#include <cstdio>
#include <string>
#include <vector>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

using velsim::DateTime;
using velsim::panels::Record;
using velsim::panels::event;
using velsim::panels::transaction;

constexpr int kPort = 6;

std::string hexOf(const Bytes& bytes) {
  std::string out;
  char pair[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    out += pair;
  }
  return out;
}

// The two request bytes of a numbered read: the record number, high byte first.
struct RecordNumber {
  explicit RecordNumber(unsigned n) : high{static_cast<char>(n >> 8), 0}, low{static_cast<char>(n & 0xFF), 0} {}
  char high[2];
  char low[2];
};

using NumberedCall = int (*)(char*, const char*, const char*);

struct Read {
  int code;
  std::string result;
  std::string buffer;  // all 40 characters
};

Read readNumbered(NumberedCall call, int address, unsigned number) {
  CallerBuffer buffer(kPort, address);
  const RecordNumber n(number);
  const int code = call(buffer.data(), n.high, n.low);
  EXPECT_TRUE(buffer.guardIntact());
  return {code, buffer.result(), std::string(buffer.data(), kBufferLength)};
}

struct Decoded {
  Record record;
  const char* text;  // nullptr: the reply is "W"
};

// Letters, special cards, time limits and every kind of event code.
const std::vector<Decoded> kDecoded{
    {transaction(7, 12345, {2026, 2, 28, 23, 59, 59}, 0x38, 1), "D900712345260228235959XY001"},
    {transaction(0, 0, {2000, 1, 1, 0, 0, 0}, 0x30, 0), "D900000000000101000000MM000"},
    {transaction(255, 65534, {2015, 3, 2, 7, 0, 0}, 0x05, 0), "D925565534150302070000AQ050"},
    {transaction(255, 65534, {2026, 6, 15, 12, 0, 0}, 0x7B, 0), "D925565534260615120000BY030"},
    {transaction(255, 65535, {2063, 12, 31, 18, 12, 16}, 0xFA, 1), "D925565535631231181216DH021"},
    {transaction(255, 65535, {2026, 1, 1, 0, 0, 0}, 0x00, 0), "D925565535260101000000AA000"},
    {transaction(1, 1, {2026, 4, 30, 9, 5, 3}, 0xA9, 1), "D900100001260430090503CK011"},
    {transaction(2, 300, {2026, 11, 30, 0, 0, 1}, 0x60, 0), "D900200300261130000001BE000"},
    {event({2026, 12, 31, 13, 45, 7}, 0x30, 1), "F2261231134507CDO1"},
    {event({2026, 5, 5, 5, 5, 5}, 0x55, 0), "F2260505050505RN50"},
    {event({2026, 5, 5, 5, 5, 5}, 0x67, 1), "F2260505050505RR71"},
    {event({2026, 5, 5, 5, 5, 5}, 0x39, 0), "F2260505050505COL0"},
    {event({2026, 5, 5, 5, 5, 5}, 0x41, 0), "F2260505050505API0"},
    {event({2026, 5, 5, 5, 5, 5}, 0x73, 0), "F2260505050505FAR0"},
    {event({2026, 5, 5, 5, 5, 5}, 0x45, 0), "F2260505050505DOL0"},
    {event({2026, 5, 5, 5, 5, 5}, 0xC5, 0), "F2260505050505DOL0"},
    {event({2026, 5, 5, 5, 5, 5}, 0x85, 0), "F2260505050505DBI0"},
    {event({2026, 5, 5, 5, 5, 5}, 0x33, 0), nullptr},
};

std::vector<Record> recordsOf(const std::vector<Decoded>& decoded) {
  std::vector<Record> records;
  for (const auto& d : decoded) records.push_back(d.record);
  return records;
}

TEST(CommandsRecords, NumberedReadsDecodeTransactionsAndEventsAndAreNotAnswered) {
  constexpr int kAddress = 3;
  PanelTestLine com6(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com6.panel(kAddress);
  panel.store(recordsOf(kDecoded));
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  Bytes requests;
  for (unsigned n = 0; n < kDecoded.size(); ++n) {
    SCOPED_TRACE(n);
    const Read read = readNumbered(req_trans_yr, kAddress, n);
    if (kDecoded[n].text != nullptr) {
      EXPECT_EQ(read.code, ACP_SUCCESS);
      EXPECT_EQ(read.result, padded(kDecoded[n].text));
    } else {
      EXPECT_EQ(read.code, ACP_WRONG_REPLY);
      EXPECT_EQ(read.result, kBlankResult);
    }
    const Bytes request = panelFrame(kAddress, 0xD9, {0, static_cast<std::uint8_t>(n)});
    requests.insert(requests.end(), request.begin(), request.end());
  }
  // Past the last record.
  const Read end = readNumbered(req_trans_yr, kAddress, 0x0100 + 5);
  EXPECT_EQ(end.code, ACP_SUCCESS);
  EXPECT_EQ(end.result, padded("FC"));
  const Bytes last = panelFrame(kAddress, 0xD9, {0x01, 0x05});
  requests.insert(requests.end(), last.begin(), last.end());
  // The request bytes went as given, and no read was acknowledged.
  EXPECT_EQ(receivedOnce(com6.line(), requests.size()), requests);
  EXPECT_TRUE(lineStaysAt(com6.line(), requests.size()));

  // A record whose month reads 15 is wrong, whether or not its check byte holds.
  panel.faults().garbled_record.arm();
  EXPECT_EQ(readNumbered(req_trans_yr, kAddress, 0).code, ACP_WRONG_REPLY);
  panel.faults().garbled_record_bad_check.arm();
  EXPECT_EQ(readNumbered(req_trans_yr, kAddress, 8).code, ACP_WRONG_REPLY);
  EXPECT_EQ(readNumbered(req_trans_yr, kAddress, 8).result, padded("F2261231134507CDO1"));
}

TEST(CommandsRecords, RawReadsGiveTheRecordBytesAsHexWhateverTheyHold) {
  constexpr int kAddress = 3;
  PanelTestLine com6(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com6.panel(kAddress);
  panel.store(recordsOf(kDecoded));
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  const struct {
    unsigned number;
    const char* text;
  } cases[] = {
      // site 7, card 0x3039, 23:59:59 = 0x1517F, February 28 of '26, code 0x38, flag 1
      {0, "D90730397F51856B3801"},
      // 13:45:07 = 0xC163, December 31 of '26, code 0x30, flag 1
      {8, "F263C1F86B3001"},
      // an event code the decoder refuses
      {17, "F28147AA683300"},
      {200, "FC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const Read read = readNumbered(req_error, kAddress, c.number);
    EXPECT_EQ(read.code, ACP_SUCCESS);
    EXPECT_EQ(read.result, padded(c.text));
  }
  // Spoilt frames are still wrong.
  panel.faults().garbled_record_bad_check.arm();
  EXPECT_EQ(readNumbered(req_error, kAddress, 0).code, ACP_WRONG_REPLY);
}

TEST(CommandsRecords, OlderRecordsTakeThePanelsYearOrTheOneBefore) {
  constexpr int kAddress = 4;
  PanelTestLine com6(kPort, {panelAt(kAddress, Generation::Older)});
  PanelDevice& panel = com6.panel(kAddress);
  // The panel believes it is 5 January of year "00".
  panel.modify([](PanelState& s) { s.clock.set(DateTime{2000, 1, 5, 10, 0, 0, 3}); });
  panel.store({
      transaction(3, 4000, {2023, 12, 28, 8, 30, 0}, 0x1A, 0),
      transaction(1, 1, {2023, 1, 2, 23, 0, 0}, 0x38, 1),  // seconds above 65535
      transaction(2, 2, {2020, 2, 29, 0, 0, 1}, 0xC4, 0),
      transaction(1, 1, {2023, 1, 2, 0, 0, 0}, 0x28, 0),  // second letter field 5
      transaction(1, 1, {2023, 1, 2, 0, 0, 0}, 0x30, 0),  // second letter field 6
  });
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com6.line();

  const struct {
    unsigned number;
    int code;
    const char* text;
  } cases[] = {
      {0, ACP_SUCCESS, "D90030400020991228083000AD020"}, {1, ACP_SUCCESS, "D90010000120000102230000XH001"},
      {2, ACP_SUCCESS, "D90020000220990229000001DA040"}, {3, ACP_WRONG_REPLY, ""},
      {4, ACP_WRONG_REPLY, ""},                            {5, ACP_SUCCESS, "FC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    line.received().clear();
    const Read read = readNumbered(req_trans, kAddress, c.number);
    EXPECT_EQ(read.code, c.code);
    EXPECT_EQ(read.result, padded(c.text));
    // The clock query first, then the record.
    Bytes expected = panelFrame(kAddress, 0xED);
    const Bytes record = panelFrame(kAddress, 0xD9, {0, static_cast<std::uint8_t>(c.number)});
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(receivedOnce(line, expected.size()), expected);
  }

  // A clock query that goes unanswered ends the call before the record is asked for.
  panel.faults().silence.arm();
  line.received().clear();
  const Read silent = readNumbered(req_trans, kAddress, 0);
  EXPECT_EQ(silent.code, ACP_NO_REPLY);
  EXPECT_EQ(silent.result, kBlankResult);
  EXPECT_EQ(receivedOnce(line, 6), panelFrame(kAddress, 0xED));
  EXPECT_TRUE(lineStaysAt(line, 6));
}

// The texts ChangeEntryDate turns into plain byte values, from what the
// record reads wrote.
TEST(CommandsRecords, ChangeEntryDateRewritesRecordTextsInPlace) {
  constexpr int kAddress = 3;
  PanelTestLine com6(kPort, {panelAt(kAddress)});
  com6.panel(kAddress).store(recordsOf(kDecoded));
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  // An event as req_error writes it: packed time, event code and flag byte as hex from character 8.
  Read eventRead = readNumbered(req_error, kAddress, 8);
  ASSERT_EQ(eventRead.result, padded("F263C1F86B3001"));
  std::string text = eventRead.buffer;
  EXPECT_EQ(ChangeEntryDate(text.data()), 1);
  std::string expected = eventRead.buffer.substr(0, 8) + std::string{26, 12, 31, 13, 45, 7, 0x30, '0', '1'};
  expected.resize(kBufferLength, '\0');
  EXPECT_EQ(text, expected);

  // A transaction: the hex of its packed time, code and flag in characters 28-39.
  const Read transactionRead = readNumbered(req_error, kAddress, 0);
  ASSERT_EQ(transactionRead.result, padded("D90730397F51856B3801"));
  text = transactionRead.buffer;
  text.replace(28, 12, transactionRead.buffer.substr(14, 12));
  const std::string before = text;
  EXPECT_EQ(ChangeEntryDate(text.data()), 1);
  expected = before.substr(0, 28) + std::string{26, 2, 28, 23, 59, 59, 0, 7, 0, '0', '1', '\0'};
  EXPECT_EQ(text, expected);

  // A decoded transaction holds no hex there; it stays as it was, and so does "FC".
  for (unsigned number : {0u, 300u}) {
    const Read decoded = readNumbered(req_trans_yr, kAddress, number);
    text = decoded.buffer;
    EXPECT_EQ(ChangeEntryDate(text.data()), 1);
    EXPECT_EQ(text, decoded.buffer);
  }
}

std::string singleText(const Record& r, bool kill) {
  char head[16];
  std::snprintf(head, sizeof head, "D9%03u%05u", r.site, r.card);
  std::string text = head + hexOf(velsim::panels::packed_time(r.when));
  if (kill) {
    if ((r.code & 0x80) != 0) text += 'A';
  } else {
    const char mark = static_cast<char>('0' + (r.code & 0x0F));
    text += mark == '0' ? ' ' : mark;
  }
  return text;
}

TEST(CommandsRecords, SingleReadsPassEventsOverAndAreAcknowledged) {
  constexpr std::uint8_t kAddress = 5;
  PanelTestLine com6(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com6.panel(kAddress);
  const std::vector<Record> records{
      transaction(1, 2, {2026, 3, 4, 5, 6, 7}, 0x83, 0),
      event({2026, 3, 4, 5, 6, 7}, 0x30, 0),
      transaction(200, 65535, {2026, 3, 4, 5, 6, 8}, 0x0A, 1),
      transaction(3, 4, {2026, 3, 4, 23, 59, 59}, 0x40, 0),
      transaction(5, 6, {2026, 3, 4, 5, 6, 9}, 0x7F, 0),
  };
  panel.store(records);
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com6.line();
  ASSERT_EQ(singleText(records[0], true), "D900100002BF478668A");

  const Bytes request = panelFrame(kAddress, 0xD9);
  const Bytes answer{0x81, 0x81, 0x81, kAddress, 0xFB, 0xFB};
  const struct {
    bool kill;
    const char* text;  // nullptr: the record's own text
    std::size_t record;
    std::size_t pointerAfter;
  } steps[] = {
      {true, nullptr, 0, 1},  {false, nullptr, 2, 3}, {true, nullptr, 3, 4},
      {false, nullptr, 4, 5}, {false, "FC", 0, 5},    {true, "FC", 0, 5},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.record);
    line.received().clear();
    CallerBuffer buffer(kPort, kAddress);
    EXPECT_EQ((step.kill ? kill1 : req_trans1)(buffer.data()), ACP_SUCCESS);
    const std::string text = step.text != nullptr ? step.text : singleText(records[step.record], step.kill);
    EXPECT_EQ(buffer.result(), padded(text));
    EXPECT_TRUE(buffer.guardIntact());
    Bytes expected = request;
    if (step.text == nullptr) expected.insert(expected.end(), answer.begin(), answer.end());
    EXPECT_EQ(receivedOnce(line, expected.size()), expected);
    EXPECT_TRUE(eventually([&] { return panel.snapshot().read_pointer == step.pointerAfter; }));
  }
}

std::size_t occurrences(const Bytes& haystack, const Bytes& needle) {
  std::size_t count = 0;
  for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
    if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<long>(at))) ++count;
  }
  return count;
}

// A thousand transactions (and the events between them) read one by one,
// alternating both single reads; one damaged reply in the middle is not
// acknowledged, and the same record comes again.
TEST(CommandsRecords, AThousandSingleReadsLoseNoneAndRepeatNone) {
  constexpr std::uint8_t kAddress = 1;
  PanelTestLine com6(kPort, {panelAt(kAddress)});
  PanelDevice& panel = com6.panel(kAddress);
  const std::vector<Record> stored = velsim::panels::generate_records(1250, Generation::Newer);
  panel.store(stored);
  std::vector<Record> transactions;
  for (const auto& r : stored) {
    if (r.kind == Record::Kind::Transaction) transactions.push_back(r);
  }
  ASSERT_EQ(transactions.size(), 1000u);
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  std::size_t next = 0;
  int wrong = 0;
  for (int call = 0; next < transactions.size() && call < 1100; ++call) {
    if (next == 500 && wrong == 0) panel.faults().garbled_record_bad_check.arm();
    const bool kill = call % 2 == 1;
    CallerBuffer buffer(kPort, kAddress);
    const int code = (kill ? kill1 : req_trans1)(buffer.data());
    if (code == ACP_WRONG_REPLY) {
      ++wrong;
      EXPECT_EQ(buffer.result(), kBlankResult);
      continue;
    }
    ASSERT_EQ(code, ACP_SUCCESS) << "record " << next;
    ASSERT_EQ(buffer.result(), padded(singleText(transactions[next], kill))) << "record " << next;
    ++next;
  }
  EXPECT_EQ(next, transactions.size());
  EXPECT_EQ(wrong, 1);
  CallerBuffer end(kPort, kAddress);
  EXPECT_EQ(req_trans1(end.data()), ACP_SUCCESS);
  EXPECT_EQ(end.result(), padded("FC"));

  // Every record asked for once, the damaged one twice; each good one answered once.
  const Bytes log = receivedOnce(com6.line(), 6 * (1000 + 1 + 1 + 1000));
  EXPECT_EQ(occurrences(log, panelFrame(kAddress, 0xD9)), 1000u + 1 + 1);
  EXPECT_EQ(occurrences(log, Bytes{0x81, 0x81, 0x81, kAddress, 0xFB, 0xFB}), 1000u);
  EXPECT_EQ(occurrences(log, Bytes{0x81, 0x81, 0x81, kAddress, 0xFA, 0xFA}), 0u);
  // The pointer stands past the last transaction; only an event follows it.
  ASSERT_EQ(stored.back().kind, Record::Kind::Event);
  EXPECT_EQ(panel.snapshot().read_pointer, stored.size() - 1);
}

}  // namespace
}  // namespace acpanel_e2e
