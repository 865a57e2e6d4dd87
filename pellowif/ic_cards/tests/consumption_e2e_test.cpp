// Consumption terminals end to end: prices, limits and rates kept by the
// clock, money added and cleared with the clock's balance following, the
// consumption card record written and read back, and a networked terminal.
#include "ic_cards_fixture.h"
#include "sim/clock/card_lists/stored_lists.h"
#include "sim/clock/tcp_endpoint.h"

namespace pellowif_e2e {
namespace {

using ConsumptionTerminals = IcCardFixture;

// Each terminal is a usual clock of the model, with its consumption_terminal flag set before the
// clock is put on the line.
std::shared_ptr<ClockDevice> terminal(unsigned model, unsigned id) {
  auto c = std::make_shared<ClockDevice>(id, velsim::clocks::usual_model(model));
  c->update([](velsim::clocks::ClockState& s) { s.consumption_terminal = true; });
  return c;
}

// Each setter sends one frame ending in "!". Price index 15 goes as F, with 1200 padded to
// "01200". The letters H, I, J and K carry the fixed price, daily expenditure, daily times and
// foregift. The times are padded only to three digits.
TEST_F(ConsumptionTerminals, PricesLimitsAndRatesAreKeptByTheClock) {
  start({terminal(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(SetPriceList)(h, 15, 1200));
  ASSERT_TRUE(PW(SetFixPrice)(h, 800));
  ASSERT_TRUE(PW(SetDayMaxExpenditure)(h, 99999));
  ASSERT_TRUE(PW(SetDayMaxConsumeTimes)(h, 7));
  ASSERT_TRUE(PW(SetCardForegift)(h, 2000));
  const Bytes frames = sentAfter(mark);
  for (const char* frame : {"CUF01200!", "CUH00800!", "CUI99999!", "CUJ007!", "CUK02000!"}) {
    EXPECT_TRUE(contains(frames, bytes_of(frame))) << frame;
  }
  // The clock keeps price 15 itself, so the reads that follow fetch what it stored.
  EXPECT_EQ(state().ic_cards.prices[15], 1200u);

  int value = 0;
  ASSERT_TRUE(PW(ReadPriceList)(h, 15, &value));
  EXPECT_EQ(value, 1200);
  ASSERT_TRUE(PW(ReadFixPrice)(h, &value));
  EXPECT_EQ(value, 800);
  ASSERT_TRUE(PW(ReadDayMaxExpenditure)(h, &value));
  EXPECT_EQ(value, 99999);
  ASSERT_TRUE(PW(ReadDayMaxConsumeTimes)(h, &value));
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(PW(ReadCardForegift)(h, &value));
  EXPECT_EQ(value, 2000);

  value = 45;
  // Rate 6 is the sixth letter from O, so the clock keeps 45 under 'T'; the same call with
  // PW_RATE_READ fetches it back.
  EXPECT_EQ(PW(PosRateTime)(h, &value, 6, PW_RATE_WRITE), PW_RATE_OK);
  EXPECT_EQ(state().ic_cards.values.at('T'), 45u);
  value = 0;
  EXPECT_EQ(PW(PosRateTime)(h, &value, 6, PW_RATE_READ), PW_RATE_OK);
  EXPECT_EQ(value, 45);

  // The zone text goes to the clock and comes back unchanged.
  ASSERT_TRUE(PW(SetFixMoneyOfZone)(h, "1,500"));
  char zone[PW_REPLY_BUFFER];
  ASSERT_TRUE(PW(ReadFixMoneyOfZone)(h, zone));
  EXPECT_STREQ(zone, "1,500");
}

// A rate value of 70000 held by the clock makes the read give PW_RATE_BAD_REPLY. Once the clock
// refuses "CU" commands, a rate write gives PW_RATE_REFUSED and a price set fails as well, since
// both go out under that prefix.
TEST_F(ConsumptionTerminals, ARateTheClockRefusesOrGarblesIsReported) {
  start({terminal(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  clockOnLine(1).update([](auto& s) { s.ic_cards.values['O'] = 70000; });
  int value = 0;
  EXPECT_EQ(PW(PosRateTime)(h, &value, 1, PW_RATE_READ), PW_RATE_BAD_REPLY);
  clockOnLine(1).update([](auto& s) { s.refused_commands.insert("CU"); });
  value = 5;
  EXPECT_EQ(PW(PosRateTime)(h, &value, 1, PW_RATE_WRITE), PW_RATE_REFUSED);
  EXPECT_FALSE(PW(SetPriceList)(h, 1, 5));
}

TEST_F(ConsumptionTerminals, MoneyAddedByIdAndClearedMovesTheClocksBalance) {
  start({terminal(547, 7), terminal(547, 8)});
  const int h = connect(7);
  ASSERT_GT(h, 0);
  clockOnLine(8).update([](auto& s) { s.money_sum = 1000; });
  const std::size_t mark = sent().size();
  // Clock 8 is addressed by its ID while clock 7 is the called one.
  ASSERT_TRUE(PW(RealAddMoney)(h, 8, 250, "CARD0001", 1, 4));
  // The frame is "ET", then 08 twice, then the amount 250 as six hex digits 0000FA, the
  // eight-character marker, and 1 and 4 as two digits each. Only clock 8 takes the 250, so its
  // 1000 becomes 1250.
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("ET0808" "0000FA" "CARD0001" "01" "04!")));
  EXPECT_EQ(state(8).money_sum, 1250u);
  EXPECT_EQ(state(7).money_sum, 0u);

  int a = -1, b = -1;
  char sum[PW_REPLY_BUFFER], marker[7];
  // RealReadState names clock 8 by its ID as well, so it reads that clock's state while clock 7 is
  // still the called one.
  ASSERT_TRUE(PW(RealReadState)(h, 8, &a, &b, sum, marker));
  EXPECT_EQ(a, 1);  // a card on the reader
  EXPECT_EQ(b, 1);  // one addition
  EXPECT_STREQ(sum, "1250");
  // The seven-byte marker buffer takes the first six characters of "CARD0001".
  EXPECT_STREQ(marker, "CARD00");

  // ReadClockMoneySum and ClearClockMoneySum take no ID and act on the called clock, so clock 8 is
  // called before them.
  ASSERT_TRUE(PW(CallClock)(h, 8));
  unsigned read = 0;
  ASSERT_TRUE(PW(ReadClockMoneySum)(h, &read));
  EXPECT_EQ(read, 1250u);
  ASSERT_TRUE(PW(ClearClockMoneySum)(h));
  EXPECT_EQ(state(8).money_sum, 0u);
  ASSERT_TRUE(PW(ReadClockMoneySum)(h, &read));
  EXPECT_EQ(read, 0u);
}

TEST_F(ConsumptionTerminals, AChargeAllowanceSendsTheCardFieldAndItsSuffix) {
  start({terminal(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // Style 3: card 4711 as the numeric field with bits 21 and 22 set.
  const std::string field = "0000000000601267";
  struct Case {
    const char* text;
    std::string frame;
  };
  // Text of up to seven characters is all card number: 4711 is 0x1267, and adding bits 21 and 22
  // gives 0x601267 in sixteen digits. Longer text keeps its last six characters as a suffix, so
  // "47AB12CD" sends card 47 = 0x2F as 0x60002F followed by "AB12CD". The charge 150 is padded to
  // "00150".
  const Case cases[] = {
      {"4711", "CHA00150," + field},
      {"0004711", "CHA00150," + field},  // seven characters are all card
      {"47AB12CD", "CHA00150,000000000060002FAB12CD"},
      {"4711AB12CD", "CHA00150," + field + "AB12CD"},
  };
  for (const auto& c : cases) {
    const std::size_t mark = sent().size();
    EXPECT_TRUE(PW(SetAllowCharge)(h, 3, c.text, 150)) << c.text;
    EXPECT_TRUE(contains(sentAfter(mark), bytes_of(c.frame + "!"))) << c.text << ": " << text_of(sentAfter(mark));
  }

  // The clock keeps the card on its allowed list with the charge as its data.
  clockOnLine(1).update([](auto& s) { velsim::clocks::card_lists::clear_list(s, velsim::clocks::CardList::Allowed); });
  // The allowed list was emptied just before, so the card found by its field is the one this call
  // stored.
  ASSERT_TRUE(PW(SetAllowCharge)(h, 3, "4711", 150));
  const auto data = velsim::clocks::card_lists::find_card(state(), velsim::clocks::CardList::Allowed,
                                                          *velsim::clocks::card_lists::field_of(field));
  ASSERT_TRUE(data.has_value());
  // The stored data begins with the charge as five digits.
  EXPECT_EQ(std::string(data->begin(), data->begin() + 5), "00150");

  // A clock that refuses "CHA" makes SetAllowCharge return false.
  clockOnLine(1).update([](auto& s) { s.refused_commands.insert("CHA"); });
  EXPECT_FALSE(PW(SetAllowCharge)(h, 3, "4711", 150));
}

// A silent clock shows how long each command waits: the card time-out for
// the card, the port time-out where the command names it, else the
// ordinary second, whatever the port time-out is.
TEST_F(ConsumptionTerminals, EachCommandWaitsItsOwnTimeOut) {
  start({terminal(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // The port time-out is set without a handle and the card time-out on the handle; the two differ,
  // so each wait can be told apart.
  ASSERT_TRUE(PW(SetPortTimeOut)(300));
  ASSERT_TRUE(PW(SetPortRWCardTimeOut)(h, 600));
  Block buf{};
  char out[PW_REPLY_BUFFER];
  int value = 5;
  struct Case {
    const char* what;
    std::chrono::milliseconds waits;
    std::function<int()> call;
  };
  // Only the card block read waits 600 ms, and only the sector parameter read and the real-time
  // state wait the 300 ms port time-out; every other case waits 1000 ms.
  const Case cases[] = {
      {"card block", 600ms, [&] { return PW(ReadCardMessage)(h, buf.data(), 4); }},
      {"sector parameter read", 300ms, [&] { return PW(ReadICSectorParameter)(h, 1, out); }},
      {"real-time state", 300ms, [&] { return PW(RealReadState)(h, 1, &value, &value, out, out); }},
      {"sector parameter set", 1000ms, [&] { return PW(SetICSectorParameter)(h, 1, "11503"); }},
      {"group station", 1000ms, [&] { return PW(WriteGroupByteStation)(h, 3); }},
      {"price", 1000ms, [&] { return PW(SetPriceList)(h, 1, 5); }},
      {"fixed price read", 1000ms, [&] { return PW(ReadFixPrice)(h, &value); }},
      {"charge", 1000ms, [&] { return PW(SetAllowCharge)(h, 3, "4711", 1); }},
      {"money added", 1000ms, [&] { return PW(RealAddMoney)(h, 1, 1, "12345678", 0, 0); }},
  };
  for (const auto& c : cases) {
    // Silence is armed before every case, so the call gets no reply and runs out its wait.
    clockOnLine(1).faults().silent_commands.arm();
    std::chrono::milliseconds took{};
    EXPECT_EQ(timed(c.call, took), 0) << c.what;
    EXPECT_GE(took, c.waits) << c.what;
    // Each wait must reach its time-out and end less than 350 ms after it.
    EXPECT_LT(took, c.waits + 350ms) << c.what;
  }
}

TEST_F(ConsumptionTerminals, AConsumptionCardIsWrittenAndReadBackFieldByField) {
  start({terminal(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  const std::size_t mark = sent().size();
  // With the sector arguments 3 and 3 the call gives PW_NEWCARD_BAD_SECTORS, and with 3 and 5 a
  // nine-character name gives PW_NEWCARD_NAME_TOO_LONG. Neither call sends anything.
  EXPECT_EQ(PW(WriteNewICCard)(h, 3, 3, "123456", "ZHANG", "004711", 0xABCDEF, 200, "260101", "281231", "0102A0",
                               0x1234, 9, 65535, 300, "2612132359", 15, 0xFFFFF, 4, 3, 0xDEADBEEF, "26121323", 6),
            PW_NEWCARD_BAD_SECTORS);
  EXPECT_EQ(PW(WriteNewICCard)(h, 3, 5, "123456", "ABCDEFGHI", "004711", 0xABCDEF, 200, "260101", "281231",
                               "0102A0", 0x1234, 9, 65535, 300, "2612132359", 15, 0xFFFFF, 4, 3, 0xDEADBEEF,
                               "26121323", 6),
            PW_NEWCARD_NAME_TOO_LONG);
  EXPECT_TRUE(lineStaysQuiet(mark));

  ASSERT_EQ(PW(WriteNewICCard)(h, 3, 5, "123456", "ZHANG", "004711", 0xABCDEF, 200, "260101", "281231", "0102A0",
                               0x1234, 9, 65535, 300, "2612132359", 15, 0xFFFFF, 4, 3, 0xDEADBEEF, "26121323", 6),
            PW_NEWCARD_OK);
  EXPECT_EQ(blockOnCard(1, 13)[0], 5);  // the directory names the data sector
  // The data block at 20 is written again at 21.
  EXPECT_EQ(blockOnCard(1, 21), blockOnCard(1, 20));

  int a = 0, value24 = 0, byteValue = 0, value16a = 0, nibble = 0, value16b = 0, value16c = 0, nibble2 = 0,
      value20 = 0, value5 = 0, nibble3 = 0, u = 0;
  unsigned value32 = 0;
  char card[17], name[17], number6[17], date1[17], date2[17], hexText[33], dateTime[17], dateHour[17];
  // The read starts from sector 3 and comes back with a as 5, the data sector that the directory
  // names.
  ASSERT_EQ(PW(ReadNewICCard)(h, 3, &a, card, name, number6, &value24, &byteValue, date1, date2, hexText, &value16a,
                              &nibble, &value16b, &value16c, dateTime, &nibble2, &value20, &value5, &nibble3,
                              &value32, dateHour, &u),
            PW_NEWCARD_OK);
  EXPECT_EQ(a, 5);
  EXPECT_STREQ(card, "123456");
  EXPECT_STREQ(name, "ZHANG");
  EXPECT_STREQ(number6, "004711");
  EXPECT_EQ(value24, 0xABCDEF);
  EXPECT_EQ(byteValue, 200);
  EXPECT_STREQ(date1, "260101");
  EXPECT_STREQ(date2, "281231");
  EXPECT_STREQ(hexText, "0102A0");
  EXPECT_EQ(value16a, 0x1234);
  EXPECT_EQ(nibble, 9);
  EXPECT_EQ(value16b, 65535);
  EXPECT_EQ(value16c, 300);
  EXPECT_STREQ(dateTime, "2612132359");
  EXPECT_EQ(nibble2, 15);
  EXPECT_EQ(value20, 0xFFFFF);
  EXPECT_EQ(value5, 4);
  EXPECT_EQ(nibble3, 3);
  EXPECT_EQ(value32, 0xDEADBEEFu);
  EXPECT_STREQ(dateHour, "26121323");
  EXPECT_EQ(u, 6);

  // A card whose directory is blank, and one damaged after writing.
  EXPECT_EQ(PW(ReadNewICCard)(h, 4, &a, card, name, number6, &value24, &byteValue, date1, date2, hexText, &value16a,
                              &nibble, &value16b, &value16c, dateTime, &nibble2, &value20, &value5, &nibble3,
                              &value32, dateHour, &u),
            PW_NEWCARD_READ_EMPTY);
  // Flipping one bit of block 22, a block outside the data and its copy, makes the read give
  // PW_NEWCARD_BAD_CHECK.
  onCard(1, [](auto& c) { c.blocks[22][4] ^= 1; });
  EXPECT_EQ(PW(ReadNewICCard)(h, 3, &a, card, name, number6, &value24, &byteValue, date1, date2, hexText, &value16a,
                              &nibble, &value16b, &value16c, dateTime, &nibble2, &value20, &value5, &nibble3,
                              &value32, dateHour, &u),
            PW_NEWCARD_BAD_CHECK);
}

TEST_F(ConsumptionTerminals, ANetworkedTerminalTakesMoneyAlike) {
  start({terminal(547, 1)});
  auto networked = terminal(735, 9);
  velsim::clocks::TcpEndpoint endpoint("127.0.11.1", networked);
  const int s = PW(OpenClientSocket)("127.0.11.1", 5005);
  ASSERT_GT(s, 0);
  ASSERT_TRUE(PW(RealAddMoney)(s, 9, 0xFFFFFF, "ABCDEFGH", 0, 0));
  EXPECT_EQ(networked->snapshot().money_sum, 0xFFFFFFu);
  ASSERT_TRUE(PW(CallClock)(s, 9));
  ASSERT_TRUE(PW(SetPriceList)(s, 0, 65535));
  EXPECT_EQ(networked->snapshot().ic_cards.prices[0], 65535u);
}

TEST_F(ConsumptionTerminals, ANewCardOnAnInvalidHandleLeavesTheLastError) {
  start({terminal(547, 1)});
  // Handle 12345 was never opened, yet the call gives PW_NEWCARD_BAD_SECTORS though sectors 3 and
  // 5 are valid; GetLastErrCode then shows that the handle was at fault.
  EXPECT_EQ(PW(WriteNewICCard)(12345, 3, 5, "1", "", "000000", 0, 0, "260101", "260101", "", 0, 0, 0, 0,
                               "2601010000", 0, 0, 0, 0, 0, "26010100", 0),
            PW_NEWCARD_BAD_SECTORS);
  EXPECT_EQ(PW(GetLastErrCode)(), PW_ERR_IC_HANDLE);
}

}  // namespace
}  // namespace pellowif_e2e
