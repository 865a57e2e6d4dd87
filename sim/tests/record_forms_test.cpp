// Records in the byte forms of both generations, and where punches come from.
#include <gtest/gtest.h>

#include <sstream>

#include "sim/card/punches.h"
#include "sim/card/record.h"
#include "sim/card/state_json.h"

namespace velsim {
namespace {

// Card 806157 (0x000C4D0D) at 2007-04-18 08:05:30 on machine 5, flag 0x80.
const PunchRecord kPunch{806157, {2007, 4, 18, 8, 5, 30, 0}, 5, 0x80};

TEST(RecordForms, NewTypeRecordPacksTheTimeIntoABitField) {
  // 7<<26 | 4<<22 | 18<<17 | 8<<12 | 5<<6 | 30 = 0x1D24815E
  EXPECT_EQ(encode_new_type_record(kPunch), (Bytes{0x00, 0x0C, 0x4D, 0x0D, 0x1D, 0x24, 0x81, 0x5E, 5, 0x80, 0x00}));
}

TEST(RecordForms, OldTypeRecordsFollowTheCardLengthSetting) {
  // Machine 5 = 0b00101: bits 4-2 (001) beside the hour, bits 1-0 (01) beside the minute.
  EXPECT_EQ(encode_old_type_record(kPunch, 6), (Bytes{0x4D, 0x0D, 0x74, 0x92, 0x28, 0x45}));
  // The 10-length form is 8 bytes long and keeps all four card bytes. The 6-byte form keeps only
  // the low two, 0x4D 0x0D.
  EXPECT_EQ(encode_old_type_record(kPunch, 10), (Bytes{0x00, 0x0C, 0x4D, 0x0D, 0x74, 0x92, 0x28, 0x45}));
  auto top_machine = kPunch;
  top_machine.machine = 31;
  top_machine.flag = 0x40;
  // Machine 31 and flag 0x40 change only the last three bytes; the card and the first time byte
  // stay the same.
  EXPECT_EQ(encode_old_type_record(top_machine, 6), (Bytes{0x4D, 0x0D, 0x74, 0x52, 0xE8, 0xC5}));
  // Only card lengths 6 and 10 exist, so 8 throws.
  EXPECT_THROW(encode_old_type_record(kPunch, 8), std::invalid_argument);
}

TEST(Punches, GeneratedPunchesAreTheSameEveryTimeAndFitEveryForm) {
  // Both calls use the same count and machine, so they must give the same punches.
  const auto first = generate_punches(3000, 7);
  const auto again = generate_punches(3000, 7);
  ASSERT_EQ(first.size(), 3000u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(encode_new_type_record(first[i]), encode_new_type_record(again[i]));
    // Cards stay below 65536, so they fit the two card bytes of the 6-byte old form.
    EXPECT_LT(first[i].card, 65536u);
    EXPECT_EQ(first[i].machine, 7);
    EXPECT_TRUE(is_valid(first[i].time));
  }
  EXPECT_EQ(first.front().time, (DateTime{2015, 3, 2, 7, 0, 0, 1}));
  EXPECT_EQ(first.back().time.year, 2015);
  EXPECT_NE(first[0].card, generate_punches(1, 8)[0].card) << "each machine has its own cards";
}

TEST(Punches, RecordFileGivesPunchesInOrder) {
  // The file allows comment lines, CRLF endings, blank lines and leading spaces. Missing seconds
  // read as 0, and a missing or "-" machine becomes the storing terminal's number. The flag is
  // optional, and the largest 32-bit card is accepted.
  std::istringstream file(
      "# card date time machine flag\n"
      "806157 2007-04-18 08:05:30 5 0x80\r\n"
      "\n"
      "   12 2015-12-31 23:59\n"
      "4294967295 2015-01-01 00:00:01 - 18\n");
  auto terminal = CardTerminal(Generation::NewType, 9);
  store_punches(terminal, read_record_file(file));
  const auto stored = terminal.snapshot().records.records;
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(encode_new_type_record(stored[0].punch), encode_new_type_record(kPunch));
  EXPECT_EQ(stored[1].punch.card, 12u);
  EXPECT_EQ(stored[1].punch.machine, 9) << "the storing terminal's number";
  EXPECT_EQ(stored[1].punch.time, (DateTime{2015, 12, 31, 23, 59, 0, 0}));
  EXPECT_EQ(stored[2].punch.card, 4294967295u);
  EXPECT_EQ(stored[2].punch.machine, 9);
  EXPECT_EQ(stored[2].punch.flag, 18);
}

TEST(Punches, RecordFileMistakesNameTheirLine) {
  for (const char* line : {"x 2007-04-18 08:05", "1 2007-02-30 08:05", "1 2007-04-18 25:00", "1 2007-04-18",
                           "1 2007-04-18 08:05 256", "1 2007-04-18 08:05 1 0x100", "1 2007-04-18 08:05 1 2 3",
                           "4294967296 2007-04-18 08:05"}) {
    std::istringstream file(std::string("# ok\n") + line + "\n");
    try {
      read_record_file(file);
      ADD_FAILURE() << "accepted: " << line;
    } catch (const RecordFileError& error) {
      EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
  }
}

TEST(Punches, PunchNowUsesTheTerminalsClockAndNumber) {
  CardTerminal terminal(Generation::NewType, 4);
  // The punch takes its time from this clock value and its machine from the terminal's number, 4.
  terminal.update([](TerminalState& s) { s.clock.set({2026, 5, 6, 7, 8, 9, 3}); });
  punch_now(terminal, 1234, 0x40);
  const auto stored = terminal.snapshot().records.records.at(0).punch;
  EXPECT_EQ(stored.card, 1234u);
  EXPECT_EQ(stored.machine, 4);
  EXPECT_EQ(stored.flag, 0x40);
  EXPECT_EQ(stored.time.year, 2026);
  EXPECT_EQ(stored.time.month, 5);
}

TEST(StateJson, ListsSettingsAndRecords) {
  CardTerminal terminal(Generation::OldType, 3);
  terminal.update([](TerminalState& s) {
    s.settings[{3, 2}] = {8};
    s.records.old_card_length = 10;
  });
  store_punches(terminal, std::vector<PunchRecord>{kPunch});
  const auto json = terminals_json({{"/dev/pts/\"9\"", &terminal}});
  // The JSON escapes the quotes in the path, writes setting key (3, 2) as "3/2" with its bytes in
  // hex, and gives the flag 0x80 in decimal as 128.
  for (const char* part : {R"("where": "/dev/pts/\"9\"")", R"("generation": "old-type")", R"("machine_number": 3)",
                           R"("3/2": "08")", R"("old_card_length": 10)",
                           R"({"card": 806157, "time": "2007-04-18 08:05:30", "machine": 5, "flag": 128, "downloaded": false})"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

}  // namespace
}  // namespace velsim
