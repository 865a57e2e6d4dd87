// The card record end to end: written in the plain and the extended form,
// read back decoded, and written onto a blank or matching card only.
#include "ic_cards_fixture.h"

namespace pellowif_e2e {
namespace {

struct Record {
  char card[17] = {};
  char name[9] = {};
  int encoding = -1;
};

class IcCardRecords : public IcCardFixture {
 protected:
  Record readRecord(int h, bool& ok) {
    Record r;
    ok = PW(ReadAllICCard)(h, r.card, r.name, nullptr, nullptr, &r.encoding) != 0;
    return r;
  }
};

TEST_F(IcCardRecords, ARecordWrittenIsReadBackDecoded) {
  const int h = startCalled(547);
  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(WriteICCardEx)(h, "AB1234", "WANG", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
  // Order 3 takes the extended form; the packed card is b7 = 0x24.
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("CTX")));
  EXPECT_EQ(blockOnCard(1, 1)[7], 0x24);
  bool ok = false;
  const Record r = readRecord(h, ok);
  ASSERT_TRUE(ok);
  EXPECT_STREQ(r.card, "AB1234");
  EXPECT_STREQ(r.name, "WANG");
  EXPECT_EQ(r.encoding, PW_CARD_735);

  const std::size_t plain = sent().size();
  ASSERT_TRUE(PW(WriteICCard)(h, "CD56", "LI"));
  EXPECT_FALSE(contains(sentAfter(plain), bytes_of("CTX")));
  char card[17], name[9];
  ASSERT_TRUE(PW(ReadICCard)(h, card, name));
  EXPECT_STREQ(card, "CD56");
  EXPECT_STREQ(name, "LI");
}

TEST_F(IcCardRecords, ClientCodesOfTheExtendedKindAddTheExtendedBlock) {
  auto reader = clock(435, 1);
  // Client code 6: bits 0-1 ask for the extended block, bits 0-5 place it in block 5.
  reader->update([](auto& s) { s.settings.values["client_code"] = "06"; });
  start({reader});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(WriteICCardEx)(h, "12345", "WANG", "4711", 0x1234, 500, 65535, 1, 2, 3, 250, 0, 0, 435, 0));
  EXPECT_EQ(blockOnCard(1, 5)[0], 0x34);  // value A, least significant byte first

  char card[17], name[9], pin[7];
  int a = 0, b = 0, c = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, extra = 0, extra2 = 0, encoding = 0;
  ASSERT_TRUE(PW(ReadICCardEx)(h, card, name, pin, &a, &b, &c, &b1, &b2, &b3, &b4, &extra, &extra2, &encoding));
  EXPECT_STREQ(card, "12345");
  EXPECT_STREQ(name, "WANG");
  EXPECT_STREQ(pin, "4711");
  EXPECT_EQ(encoding, 435);
  EXPECT_EQ(a, 0x1234);
  EXPECT_EQ(b, 500);
  EXPECT_EQ(c, 65535);
  EXPECT_EQ(b4, 250);

  // An extended block that no longer matches its record fails the read.
  onCard(1, [](auto& card) { card.blocks[5][15] ^= 0x01; });
  EXPECT_FALSE(PW(ReadICCardEx)(h, card, name, pin, &a, &b, &c, &b1, &b2, &b3, &b4, &extra, &extra2, &encoding));
}

TEST_F(IcCardRecords, WithoutACardTheRecordReadFailsAfterItsAttempts) {
  const int h = startCalled(547);
  clockOnLine(1).update([](auto& s) { velsim::clocks::take_card(s.ic_cards); });
  const std::size_t mark = sent().size();
  bool ok = true;
  readRecord(h, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(occurrences(sentAfter(mark), bytes_of("CS!")), 3u);
  EXPECT_FALSE(PW(WriteICCard)(h, "CD56", "LI"));
}

TEST_F(IcCardRecords, MatchingWritesGoOnlyOntoABlankOrTheSameCard) {
  const int h = startCalled(547);
  // A blank card takes a new record.
  ASSERT_TRUE(PW(WriteMatchICCardEx)(h, "AB1234", "WANG", 0, 1));
  bool ok = false;
  EXPECT_STREQ(readRecord(h, ok).card, "AB1234");

  // That card is no longer blank: a new record is refused, once by the Ex
  // form and a bounded number of times by the other, and nothing is written.
  std::size_t mark = sent().size();
  EXPECT_FALSE(PW(WriteMatchICCardEx)(h, "CD56", "LI", 0, 1));
  EXPECT_EQ(occurrences(sentAfter(mark), bytes_of("CS!")), 1u);
  mark = sent().size();
  EXPECT_FALSE(PW(WriteMatchICCard)(h, "CD56", "LI", 0, 1));
  const Bytes tries = sentAfter(mark);
  EXPECT_EQ(occurrences(tries, bytes_of("CS!")), static_cast<std::size_t>(PW_IC_WRITE_MATCH_TRIES));
  EXPECT_EQ(occurrences(tries, bytes_of("CT")), 0u);
  EXPECT_STREQ(readRecord(h, ok).card, "AB1234");
}

TEST_F(IcCardRecords, OrderTwoClocksAreToldOfAWrongCard) {
  start({clock(735, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(WriteICCard)(h, "AB1234", "WANG"));
  const std::size_t mark = sent().size();
  EXPECT_FALSE(PW(WriteMatchICCardEx)(h, "CD56", "LI", 0, 1));
  EXPECT_TRUE(contains(sentAfter(mark, [](const Bytes& b) { return contains(b, bytes_of("CH603")); }),
                       bytes_of("CH603!")));
}

}  // namespace
}  // namespace pellowif_e2e
