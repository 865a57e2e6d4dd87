// Card blocks end to end: both byte orders of the reply, sectors cleared
// around block 0, serial numbers, keys, group lists, the card-information
// record, and arguments refused before anything reaches the line.
#include "ic_cards_fixture.h"

namespace pellowif_e2e {
namespace {

using IcCardBlocks = IcCardFixture;

TEST_F(IcCardBlocks, BlocksReadBackInTheOrderTheyWereWrittenAtEveryOrder) {
  start({clock(384, 1), clock(735, 2), clock(547, 3)});
  for (int id : {1, 2, 3}) {
    const int h = connect(id);
    ASSERT_GT(h, 0) << id;
    // The starting bytes 16, 32 and 48 make each clock's block differ from the others.
    const Block written = ascending(static_cast<std::uint8_t>(16 * id));
    ASSERT_TRUE(PW(WriteCardMessage)(h, written.data(), 5)) << id;
    EXPECT_EQ(blockOnCard(static_cast<unsigned>(id), 5), written) << id;
    Block read{};
    ASSERT_TRUE(PW(ReadCardMessage)(h, read.data(), 5)) << id;
    EXPECT_EQ(read, written) << id;
    // Each handle is closed before the next clock is connected.
    PW(DisConnectClock)(h);
  }
}

TEST_F(IcCardBlocks, LaterClocksReplyLastByteFirstAndTheStringFormShowsTheReply) {
  // The 735 clock replies last byte first; ReadCardMessage must still return block 9 in ascending
  // order.
  const int h = startCalled(735);
  onCard(1, [](auto& card) { card.blocks[9] = ascending(); });
  // The frames sent so far are marked, so only the frames of this read are searched.
  const std::size_t mark = sent().size();
  Block read{};
  ASSERT_TRUE(PW(ReadCardMessage)(h, read.data(), 9));
  EXPECT_EQ(read, ascending());
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("CS09!")));
  char text[PW_IC_BLOCK_TEXT];
  ASSERT_TRUE(PW(ReadCardMessageString)(h, text, 9));
  // The string form is 32 upper-case hex digits, byte 0 first.
  EXPECT_STREQ(text, "000102030405060708090A0B0C0D0E0F");
  // Block -1 is written to card block 1.
  ASSERT_TRUE(PW(WriteCardMessageString)(h, "FFEEDDCCBBAA99887766554433221100", -1));
  EXPECT_EQ(blockOnCard(1, 1)[0], 0xFF);  // the record block
}

TEST_F(IcCardBlocks, ClearingASectorLeavesBlockZeroAndTheKeys) {
  const int h = startCalled(735);
  onCard(1, [](auto& card) {
    for (std::size_t b = 0; b < 8; ++b) card.blocks[b] = ascending(static_cast<std::uint8_t>(b));
  });
  // Clearing through block 2 zeroes blocks 1 and 2 of sector 0 and keeps block 0 and trailer block
  // 3; sector 1 is untouched.
  ASSERT_TRUE(PW(ClearICCard)(h, 2));
  const auto card = *state().ic_cards.on_reader;
  EXPECT_EQ(card.blocks[0], ascending(0));
  EXPECT_EQ(card.blocks[1], Block{});
  EXPECT_EQ(card.blocks[2], Block{});
  EXPECT_EQ(card.blocks[3], ascending(3));
  EXPECT_EQ(card.blocks[4], ascending(4));

  // Block 6 lies in sector 1: blocks 4 and 6 are zeroed, and trailer block 7 is kept.
  ASSERT_TRUE(PW(ClearICCard)(h, 6));
  const auto next = *state().ic_cards.on_reader;
  EXPECT_EQ(next.blocks[4], Block{});
  EXPECT_EQ(next.blocks[6], Block{});
  EXPECT_EQ(next.blocks[7], ascending(7));
}

TEST_F(IcCardBlocks, WithoutACardOnTheReaderCardCallsFail) {
  const int h = startCalled(735);
  // With the card taken away, the block, clear and serial calls all fail.
  clockOnLine(1).update([](auto& s) { velsim::clocks::take_card(s.ic_cards); });
  Block read{};
  EXPECT_FALSE(PW(ReadCardMessage)(h, read.data(), 4));
  EXPECT_FALSE(PW(WriteCardMessage)(h, read.data(), 4));
  EXPECT_FALSE(PW(ClearICCard)(h, 4));
  char serial[PW_IC_SERIAL_TEXT] = "stale";
  EXPECT_FALSE(PW(ReadICCardSerialNo)(h, serial, 0));
  // The failed serial read empties the buffer instead of leaving "stale" in it.
  EXPECT_STREQ(serial, "");
}

TEST_F(IcCardBlocks, SerialNumbersAreHeldToFourOrEightBytes) {
  const int h = startCalled(735);
  char serial[PW_IC_SERIAL_TEXT];
  // Mode 0 gives the default four-byte serial as eight hex digits.
  ASSERT_TRUE(PW(ReadICCardSerialNo)(h, serial, 0));
  EXPECT_STREQ(serial, "5A17C308");
  onCard(1, [](auto& card) { card.serial = {1, 2, 3, 4, 5, 6, 7}; });
  // A seven-byte serial is refused in mode 0 but read in mode 1; nine bytes are refused in mode 1
  // as well.
  EXPECT_FALSE(PW(ReadICCardSerialNo)(h, serial, 0));
  EXPECT_STREQ(serial, "");
  ASSERT_TRUE(PW(ReadICCardSerialNo)(h, serial, 1));
  EXPECT_STREQ(serial, "01020304050607");
  onCard(1, [](auto& card) { card.serial = std::vector<std::uint8_t>(9, 0xAB); });
  EXPECT_FALSE(PW(ReadICCardSerialNo)(h, serial, 1));
}

TEST_F(IcCardBlocks, KeysOfASectorAndTheReadersAccessKeys) {
  const int h = startCalled(735);
  char key[PW_IC_BLOCK_TEXT];
  // Block 5 lies in sector 1, whose key block is card block 7; the read shows the default trailer.
  ASSERT_TRUE(PW(ReadICCardPassWord)(h, key, 5));
  EXPECT_STREQ(key, "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  ASSERT_TRUE(PW(WriteICCardPassWord)(h, "A08D9661155C77572D0CC8C1CD902CB4", 5));
  EXPECT_EQ(blockOnCard(1, 7)[0], 0xA0);

  // Changing access key 2 needs the current key, and afterwards the fixture holds the new one.
  ASSERT_TRUE(PW(ModifyICAccessPassword)(h, 2, "FFFFFFFFFFFF", "123456ABCDEF"));
  EXPECT_EQ(state().ic_cards.access_keys[2], "123456ABCDEF");
  EXPECT_FALSE(PW(ModifyICAccessPassword)(h, 2, "FFFFFFFFFFFF", "000000000000"));  // the old key is wrong now
  // Longer keys: only their first 12 characters travel.
  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(ModifyICAccessPassword)(h, 2, "123456ABCDEF0000", "A1A2A3A4A5A6XYZ"));
  // The frame carries the key number, then both 12-character keys, then "!".
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("CNCJ2123456ABCDEFA1A2A3A4A5A6!")));
  EXPECT_EQ(state().ic_cards.access_keys[2], "A1A2A3A4A5A6");

  // A sector parameter written for sector 3 reads back as the same five characters.
  ASSERT_TRUE(PW(SetICSectorParameter)(h, 3, "11503"));
  char parameter[6];
  ASSERT_TRUE(PW(ReadICSectorParameter)(h, 3, parameter));
  EXPECT_STREQ(parameter, "11503");
}

TEST_F(IcCardBlocks, OrderOneClocksKeepTheKeyBehindEsAndEt) {
  const int h = startCalled(384);
  const std::size_t mark = sent().size();
  char key[PW_IC_BLOCK_TEXT];
  // On the 384 clock, block -1 reads the key block; the write sends an "ES!" frame and lands in
  // card block 3.
  ASSERT_TRUE(PW(ReadICCardPassWord)(h, key, -1));
  EXPECT_STREQ(key, "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  ASSERT_TRUE(PW(WriteICCardPassWord)(h, "A08D9661155C77572D0CC8C1CD902CB4", -1));
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("ES!")));
  EXPECT_EQ(blockOnCard(1, 3)[0], 0xA0);

  // The key is read from the card: the card time-out, not the port's.
  ASSERT_TRUE(PW(SetPortTimeOut)(300));
  ASSERT_TRUE(PW(SetPortRWCardTimeOut)(h, 700));
  // With every command left unanswered, the call can end only by timing out, so lasting at least
  // 700 ms rules out the 300 ms port time-out.
  clockOnLine(1).faults().silent_commands.arm();
  std::chrono::milliseconds took{};
  EXPECT_FALSE(timed([&] { return PW(ReadICCardPassWord)(h, key, -1); }, took));
  EXPECT_GE(took, 700ms);
}

TEST_F(IcCardBlocks, GroupChecksTravelAsTwoHalvesAndListBack) {
  const int h = startCalled(735);
  const std::size_t mark = sent().size();
  // Bits 1, 3, 4 and 5 make byte 0 = 0x3A; the low half goes highest byte first, so 0x3A ends
  // CIB0, and CIB1 is all zeros.
  ASSERT_TRUE(PW(WriteGroupByteChecks)(h, "1,3-5"));
  const Bytes frames = sentAfter(mark);
  EXPECT_TRUE(contains(frames, bytes_of("CIB0" + std::string(30, '0') + "3A!")));
  EXPECT_TRUE(contains(frames, bytes_of("CIB1" + std::string(32, '0') + "!")));
  char out[PW_REPLY_BUFFER];
  ASSERT_TRUE(PW(ReadGroupByteChecks)(h, out, 0));
  EXPECT_STREQ(out, "1,3-5");

  // This list tests the edges of the mask: bit 0 of byte 0, all of byte 1, and bit 7 of byte 31.
  ASSERT_TRUE(PW(WriteGroupByteChecks)(h, "0,8-15,255"));
  ASSERT_TRUE(PW(ReadGroupByteChecks)(h, out, 0));
  EXPECT_STREQ(out, "0,8-15,255");

  // 16, the highest station accepted, round-trips.
  ASSERT_TRUE(PW(WriteGroupByteStation)(h, 16));
  int station = 0;
  ASSERT_TRUE(PW(ReadGroupByteStation)(h, &station));
  EXPECT_EQ(station, 16);
}

TEST_F(IcCardBlocks, ManyGroupChecksOnACardBlock) {
  const int h = startCalled(547);
  // A block of sixteen 7s collapses to the single number 7.
  onCard(1, [](auto& card) { card.blocks[12].fill(7); });
  char out[PW_REPLY_BUFFER];
  ASSERT_TRUE(PW(ReadCardManyGroupChecks)(h, out, 0, 12));
  EXPECT_STREQ(out, "7");
  // 2, 5, 6 and 7 fill bytes 0..3 and bytes 4..15 repeat 7, so bytes 3 and 15 are both 7.
  ASSERT_TRUE(PW(WriteCardManyGroupChecks)(h, "2,5-7", 13));
  EXPECT_EQ(blockOnCard(1, 13)[3], 7);
  EXPECT_EQ(blockOnCard(1, 13)[15], 7);
  ASSERT_TRUE(PW(ReadCardManyGroupChecks)(h, out, 0, 13));
  EXPECT_STREQ(out, "2,5,6,7");
}

TEST_F(IcCardBlocks, CardInformationRoundTripsThroughASector) {
  const int h = startCalled(547);
  const char* info = "88001,ZHAO LEIXY,3,12,1,00A1B2C3D4,700,123456,99";
  // The second record block of sector 6 is card block 26 (4 · 6 + 2).
  ASSERT_TRUE(PW(WriteICCardInfo)(h, info, 6));
  EXPECT_EQ(blockOnCard(1, 26)[0], 0xC1);  // 88001 = 0x157C1, least significant byte first
  char out[PW_REPLY_BUFFER];
  ASSERT_TRUE(PW(ReadICCardInfo)(h, out, 6));
  // Nine comma-separated fields go in and come back as the same text.
  EXPECT_STREQ(out, info);
}

// Every case must return 0 and leave the line without a single frame.
TEST_F(IcCardBlocks, RefusedArgumentsLeaveTheLineSilent) {
  const int h = startCalled(735);
  Block buf{};
  char out[PW_REPLY_BUFFER];
  int value = 0;
  struct Case {
    const char* what;
    std::function<int()> call;
  };
  const Case cases[] = {
      {"read block 128", [&] { return PW(ReadCardMessage)(h, buf.data(), 128); }},
      {"read block -2", [&] { return PW(ReadCardMessage)(h, buf.data(), -2); }},
      {"string read block 200", [&] { return PW(ReadCardMessageString)(h, out, 200); }},
      {"write block 128", [&] { return PW(WriteCardMessage)(h, buf.data(), 128); }},
      {"31 hex digits", [&] { return PW(WriteCardMessageString)(h, "000102030405060708090A0B0C0D0E0", 1); }},
      {"not hex", [&] { return PW(WriteCardMessageString)(h, "000102030405060708090A0B0C0D0E0G", 1); }},
      {"clear block 128", [&] { return PW(ClearICCard)(h, 128); }},
      {"key block -3", [&] { return PW(ReadICCardPassWord)(h, out, -3); }},
      {"11-digit key", [&] { return PW(ModifyICAccessPassword)(h, 1, "FFFFFFFFFFF", "FFFFFFFFFFFF"); }},
      {"key not hex", [&] { return PW(ModifyICAccessPassword)(h, 1, "FFFFFFFFFFFF", "FFFFFFFFFFFZ"); }},
      {"key not hex in its first 12",
       [&] { return PW(ModifyICAccessPassword)(h, 1, "FFFFFFFFFFFZ00", "FFFFFFFFFFFF"); }},
      {"sector 32", [&] { return PW(ModifyICAccessPassword)(h, 32, "FFFFFFFFFFFF", "FFFFFFFFFFFF"); }},
      {"parameter digit 2", [&] { return PW(SetICSectorParameter)(h, 1, "21503"); }},
      {"station 17", [&] { return PW(WriteGroupByteStation)(h, 17); }},
      {"group block 128", [&] { return PW(ReadCardManyGroupChecks)(h, out, 0, 128); }},
      {"info of 8 fields", [&] { return PW(WriteICCardInfo)(h, "1,A,0,0,0,0000000000,0,0", 1); }},
      {"9-character name", [&] { return PW(WriteICCard)(h, "1234", "ABCDEFGHI"); }},
      {"PIN of 7 digits", [&] { return PW(WriteICCardEx)(h, "1234", "A", "1234567", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"756 card above 0xFFFFF", [&] { return PW(WriteAllICCard)(h, "1048576", "A", 0, 0, 756); }},
      {"435 byte at position 7", [&] { return PW(WriteAllICCard)(h, "1", "A", 7, 1, 435); }},
      {"735 card of 15 characters", [&] { return PW(WriteAllICCard)(h, "ABCDEFGHIJKLMNO", "A", 0, 0, 735); }},
      {"price index 16", [&] { return PW(SetPriceList)(h, 16, 1); }},
      {"price 65536", [&] { return PW(SetPriceList)(h, 1, 65536); }},
      {"read price 16", [&] { return PW(ReadPriceList)(h, 16, &value); }},
      {"fix price -1", [&] { return PW(SetFixPrice)(h, -1); }},
      {"expenditure 100000", [&] { return PW(SetDayMaxExpenditure)(h, 100000); }},
      {"foregift 65536", [&] { return PW(SetCardForegift)(h, 65536); }},
      {"add money 7 characters", [&] { return PW(RealAddMoney)(h, 1, 100, "1234567", 0, 0); }},
      {"add money kind 5", [&] { return PW(RealAddMoney)(h, 1, 100, "12345678", 0, 5); }},
      {"add money 2^24", [&] { return PW(RealAddMoney)(h, 1, 0x1000000, "12345678", 0, 0); }},
      {"add money ID 65536", [&] { return PW(RealAddMoney)(h, 65536, 1, "12345678", 0, 0); }},
      {"state ID -1", [&] { return PW(RealReadState)(h, -1, &value, &value, out, out); }},
      {"empty zone money", [&] { return PW(SetFixMoneyOfZone)(h, ""); }},
      {"zone money with the end character", [&] { return PW(SetFixMoneyOfZone)(h, "1!CU"); }},
      {"zone money ending in the end character", [&] { return PW(SetFixMoneyOfZone)(h, "1,500!"); }},
      {"add money text ending in the end character", [&] { return PW(RealAddMoney)(h, 1, 100, "1234567!", 0, 0); }},
      {"charge 100000", [&] { return PW(SetAllowCharge)(h, 1, "1234", 100000); }},
      {"charge -1", [&] { return PW(SetAllowCharge)(h, 3, "4711", -1); }},
      {"charge of no card", [&] { return PW(SetAllowCharge)(h, 3, "", 1); }},
      {"charge suffix with the end character", [&] { return PW(SetAllowCharge)(h, 3, "4711AB12C!", 1); }},
  };
  // One mark serves all cases: frames sent by any case would also show up in every later case's
  // check, so the first case reported is the one that sent.
  const std::size_t mark = sent().size();
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_TRUE(sentAfter(mark).empty()) << c.what << ": " << text_of(sentAfter(mark));
  }
  // PosRateTime reports refusals with PW_RATE_BAD_ARGUMENT instead of 0: a value of 70000 to
  // write, 9 as the third argument on a read, and 3 in the mode position.
  value = 70000;
  EXPECT_EQ(PW(PosRateTime)(h, &value, 1, PW_RATE_WRITE), PW_RATE_BAD_ARGUMENT);
  EXPECT_EQ(PW(PosRateTime)(h, &value, 9, PW_RATE_READ), PW_RATE_BAD_ARGUMENT);
  EXPECT_EQ(PW(PosRateTime)(h, &value, 1, 3), PW_RATE_BAD_ARGUMENT);
  EXPECT_TRUE(lineStaysQuiet(mark));
}

}  // namespace
}  // namespace pellowif_e2e
