// The clock's memories as its maintenance commands see them: blank values,
// wrapping addresses, the page buffer and its commit, the record keeping's
// words in flash, the reset commit's guard, the restart and the record wipe.
#include <gtest/gtest.h>

#include "clock_helpers.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

std::string sixteen_of(const std::string& pair) {
  // Sixteen space-separated pairs, the form of a 16-byte memory read: 47 characters.
  std::string text = pair;
  for (int i = 1; i < 16; ++i) text += " " + pair;
  return text;
}

TEST(ClockMemories, RepliesToReadsAndWrites) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  struct Case {
    const char* frame;
    std::string reply;
  };
  const Case cases[] = {
      {"C0110", sixteen_of("00")},                           // RAM reads blank as 00
      {"C02F000", sixteen_of("FF")},                         // EEPROM and flash as FF
      {"C02003E", "5A A5" + sixteen_of("FF").substr(5)},     // the keep marks
      {"C04FF7E", "#OK"},
      {"C01F8", sixteen_of("00").substr(0, 21) + "7E" + sixteen_of("00").substr(23)},  // wraps at 256
      {"C011", "ERROR"},                                     // an address too short
      {"C041G00", "ERROR"},
      {"C070010", "ERROR"},                                  // a value missing
      {"C0500100102030405060708090A0B0C0D0E0F", "ERROR"},     // 15 bytes
      {"C060100AA", "ERROR"},                                // neither a commit nor a word
      {"C06000E000020", "ERROR"},                            // the pointer outside the record pages
      {"CJW", "NSPT"},                                       // only models 547 and 564 wipe
  };
  // Model 735 replies without a check byte even to checked commands. The byte written by C04FF7E
  // shows in the C01F8 read at its eighth entry, characters 21–22, because that read wraps from FF
  // back to 00.
  for (const auto& c : cases) EXPECT_EQ(line.send(c.frame), reply(c.reply, false)) << c.frame;
}

TEST(ClockMemories, ThePageBufferIsCommittedToFlash) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("C050F2000112233445566778899AABBCCDDEEFF"), reply("#OK", false));
  // Data in the page buffer is not yet in flash, so the same address still reads as blank FF.
  EXPECT_EQ(line.send("C03123420"), reply(sixteen_of("FF"), false)) << "nothing in flash before the commit";
  EXPECT_EQ(line.send("C0612340F"), reply("#OK", false));
  EXPECT_EQ(line.send("C03123420"), reply("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF", false));
}

TEST(ClockMemories, FlashWordsKeepTheReadMark) {
  TestLine line{{{735, 1}}};
  // 300 stored records with 258 already read; the flash words below reflect that read mark.
  line.clock().store(generate_records(300, line.clock().snapshot().model));
  line.clock().update([](ClockState& s) { s.records.read_mark = 258; });
  ASSERT_TRUE(line.call(1));
  // A flash word is its first 4 bytes, 11 characters, followed by the 12 remaining FF entries.
  const auto word = [](const char* bytes) { return std::string(bytes) + sixteen_of("FF").substr(11); };
  // In every word here the last two bytes are the complements of the first two, e.g. 02 31 gives
  // FD CE.
  EXPECT_EQ(line.send("C03000E00"), reply(word("02 31 FD CE"), false)) << "record 2 of page 31";
  EXPECT_EQ(line.send("C03003000"), reply(word("00 30 FF CF"), false));
  EXPECT_EQ(line.send("C03003100"), reply(word("00 31 FF CE"), false));
  EXPECT_EQ(line.send("C03003200"), reply(word("01 00 FE FF"), false)) << "an empty page";
  // Writing this word sets the read mark back to 0.
  EXPECT_EQ(line.send("C06000E000030"), reply("#OK", false));
  EXPECT_EQ(line.clock().snapshot().records.read_mark, 0u);
  EXPECT_EQ(line.send("C0600200012AB"), reply("#OK", false));
  // A word written outside the record keeping is stored with its complement bytes added, 12 AB
  // giving ED 54.
  EXPECT_EQ(line.send("C03002000"), reply(word("12 AB ED 54"), false)) << "a word elsewhere is stored";
}

TEST(ClockMemories, AResetTakesTheModelsPageAndGuardAndActsAtTheRestart) {
  // Model 435 answers with check bytes, unlike 735.
  TestLine line{{{435, 1}}};
  line.clock().store(generate_records(3, line.clock().snapshot().model));
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("C060000A55AC33C5AA5"), reply("ERROR", true)) << "not this model's page";
  EXPECT_EQ(line.send("C060FFFA55AC33C5AA6"), reply("ERROR", true)) << "a wrong guard";
  EXPECT_EQ(line.send("C060FFFA55AC33C5AA5"), reply("#OK", true));
  // The accepted reset only marks itself pending; C00 restarts the clock without an answer, and
  // only then are the records cleared.
  EXPECT_EQ(line.clock().snapshot().records.stored.size(), 3u) << "kept until the restart";
  EXPECT_TRUE(line.send("C00").empty());
  const auto after = line.clock().snapshot();
  EXPECT_TRUE(after.records.stored.empty());
  EXPECT_FALSE(after.memory.reset_pending);
  // The restart drops the call, so a memory read goes unanswered.
  EXPECT_TRUE(line.send("C0110").empty()) << "a restarted clock is no longer called";
}

TEST(ClockMemories, ZeroedKeepMarksClearTheRecordsAtTheRestartOnly) {
  TestLine line{{{735, 1}}};
  line.clock().store(generate_records(3, line.clock().snapshot().model));
  ASSERT_TRUE(line.call(1));
  EXPECT_TRUE(line.send("C00").empty());
  // A restart with the keep marks intact keeps the records; zeroing both mark bytes makes the next
  // restart clear them.
  EXPECT_EQ(line.clock().snapshot().records.stored.size(), 3u) << "a plain restart keeps them";
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("C07003E00"), reply("#OK", false));
  EXPECT_EQ(line.send("C07003F00"), reply("#OK", false));
  EXPECT_TRUE(line.send("C00").empty());
  EXPECT_TRUE(line.clock().snapshot().records.stored.empty());
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("C02003E"), reply("5A A5" + sixteen_of("FF").substr(5), false)) << "marks written again";
}

TEST(ClockMemories, TheWipeClearsAtOnceUnanswered) {
  TestLine line{{{564, 1}}};
  line.clock().store(generate_records(3, line.clock().snapshot().model));
  ASSERT_TRUE(line.call(1));
  // Model 564 wipes at once and sends no reply, whereas model 735 answered CJW with NSPT.
  EXPECT_TRUE(line.send("CJW").empty());
  EXPECT_TRUE(line.clock().snapshot().records.stored.empty());
}

}  // namespace
}  // namespace velsim::clocks
