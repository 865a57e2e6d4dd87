// Raw record files turned into record text through the shared library.
#include <gtest/gtest.h>

#include <filesystem>

#include "records_fixture.h"
#include "sim/card/record.h"

namespace {

using Convert = int(const char*, const char*);

// Old-type raw bytes of threePunches, every record from machine 2, with cards of cardLen digits.
std::string oldRaw(int cardLen) {
  std::string bytes;
  for (auto p : threePunches()) {
    p.machine = 2;
    const auto b = velsim::encode_old_type_record(p, cardLen);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

std::string newRaw(std::uint32_t firstCard) {
  std::string bytes;
  auto punches = threePunches();
  // The first card, 1234567, has seven digits, so a width-6 conversion shows whether it is cut.
  punches[0].card = firstCard;
  for (const auto& p : punches) {
    const auto b = velsim::encode_new_type_record(p);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

class ConversionTest : public RecordsFixture {
 protected:
  void SetUp() override {
    start(0);
    std::filesystem::create_directory(stick());
  }
  std::string stick() { return home() + "stick/"; }
  // _CONVERFILE takes the folder and the name of the file inside it.
  int convert(const std::string& name) { return exported<Convert>("_CONVERFILE")(stick().c_str(), name.c_str()); }
  std::vector<std::string> stickBackups(const std::string& pattern) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(stick() + "DownBak")) {
      // regex_match requires the whole file name to match the pattern, not just a part of it.
      if (std::regex_match(e.path().filename().string(), std::regex(pattern))) names.push_back(e.path().filename());
    }
    return names;
  }
};

TEST_F(ConversionTest, OldTypeRawFileIsSavedLikeAnOldTypeDownload) {
  struct Case { int cardLen; const char* lines; };
  // Each line is card, hh:mi, yyyymmdd and jh "02", the machine set by oldRaw; CARDLEN 6 gives
  // six-digit cards and 10 gives ten.
  for (const auto c : {Case{6, "05432108:052007041802\r\n01234517:592012113002\r\n00000700:002015010202\r\n"},
                       Case{10, "000005432108:052007041802\r\n000001234517:592012113002\r\n"
                                "000000000700:002015010202\r\n"}}) {
    SCOPED_TRACE(c.cardLen);
    // Clearing the stick's backup folder leaves exactly one backup pair per case.
    std::filesystem::remove_all(stick() + "DownBak");
    settings({{"CARDLEN", std::to_string(c.cardLen)}});
    writeText(stick() + "K20070418120000.DAT", oldRaw(c.cardLen));
    EXPECT_EQ(convert("K20070418120000.DAT"), 0);
    EXPECT_EQ(readText(stick() + "K20070418120000.TXT"), c.lines);
    // The raw backup has no tail, and the text backup's tail is the jh "_02"; both go to the
    // DownBak beside the converted file.
    const auto dat = stickBackups(R"(K\d{14}\.DAT)");
    const auto txt = stickBackups(R"(K\d{14}_02\.TXT)");
    ASSERT_EQ(dat.size(), 1u);
    ASSERT_EQ(txt.size(), 1u);
    EXPECT_EQ(readText(stick() + "DownBak/" + dat[0]), oldRaw(c.cardLen));
    EXPECT_EQ(readText(stick() + "DownBak/" + txt[0]), c.lines);
  }
}

TEST_F(ConversionTest, NewTypeBinFileBecomesTextBesideIt) {
  struct Case { int cardLen; const char* name; const char* first; };
  // A lower-case ".bin" is accepted too, and the text still goes to "_01.TXT". At width 6 the
  // seven-digit first card is cut to "234567".
  for (const auto c : {Case{6, "K20070418120000_01.BIN", "234567"}, Case{10, "K20070418120000_01.bin", "0001234567"}}) {
    SCOPED_TRACE(c.cardLen);
    clearBackups();
    settings({{"CARDLEN", std::to_string(c.cardLen)}});
    writeText(stick() + c.name, newRaw(1234567));
    EXPECT_EQ(convert(c.name), 0);
    const std::string width = c.cardLen == 6 ? "" : "0000";
    const std::string lines = std::string(c.first) + "08:052007041801\r\n" + width + "01234517:592012113061\r\n" +
                              width + "00000700:002015010231\r\n";
    EXPECT_EQ(readText(stick() + "K20070418120000_01.TXT"), lines);
    // A new-type conversion backs up its text in KQTXTPATH's DownBak, under a name with no tail.
    const auto txt = backups(R"(K\d{14}\.TXT)");
    ASSERT_EQ(txt.size(), 1u) << "the backup goes to KQTXTPATH";
    EXPECT_EQ(backup(txt[0]), lines);
  }
}

TEST_F(ConversionTest, BadInputFailsWithItsCodeAndWritesNothing) {
  struct Case { const char* name; int result; int error; const char* cardLen; };
  writeText(stick() + "GOOD.DAT", oldRaw(6));
  writeText(stick() + "GOOD.BIN", newRaw(1));
  // A missing input gives error -9; CARDLEN 8 for a .DAT or 0 for a .BIN gives error -5. A .DAT
  // conversion returns 1 on failure, a .BIN one -1.
  for (const auto c : {Case{"MISSING.DAT", 1, -9, "6"}, Case{"MISSING.BIN", -1, -9, "6"},
                       Case{"GOOD.DAT", 1, -5, "8"}, Case{"GOOD.BIN", -1, -5, "0"}}) {
    SCOPED_TRACE(c.name);
    settings({{"CARDLEN", c.cardLen}});
    EXPECT_EQ(convert(c.name), c.result);
    EXPECT_EQ(lastError(), c.error);
  }
  EXPECT_EQ(exported<Convert>("_CONVERFILE")(nullptr, nullptr), 1);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(stick())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  // No failed case left a text file or a backup behind.
  EXPECT_EQ(left, (std::vector<std::string>{"GOOD.BIN", "GOOD.DAT"}));
  EXPECT_TRUE(backups().empty());
}

// year-2000, month, day, hour, minute, second, kind, card (4), sign/form, amount (3), terminal (2)
std::string canteenRecord(std::uint8_t kind, std::uint8_t form, std::uint8_t amount) {
  // Year 2007, 18 April, 12:30:45; the card bytes 0x00 0x0C 0x4D 0x0D make 806157; forms 43 and 45
  // are ASCII '+' and '-'; the terminal is 7.
  const std::uint8_t b[] = {7, 4, 18, 12, 30, 45, kind, 0, 0x0C, 0x4D, 0x0D, form, 0, 0, amount, 0, 7};
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

TEST_F(ConversionTest, CanteenRecordsAreFoundAmongOtherBytes) {
  // Before, between and after the records: bytes that start no record.
  writeText(stick() + "XF.DAT", "\x01\x02" + canteenRecord(5, 43, 20) + std::string(17, '\0') +
                                     canteenRecord(9, 45, 30) + "\xFF");
  // The older text is replaced, not appended to.
  writeText(stick() + "XF.TXT", "an older conversion\r\n");
  auto convertCanteen = exported<Convert>("_CONVERXFFILE");
  EXPECT_EQ(convertCanteen(stick().c_str(), "XF"), 0);
  const char* const lines =
      "5 0000806157 000 +000020 20070418 12:30:45 0007\r\n"
      "9 0000806157 000 -000030 20070418 12:30:45 0007\r\n";
  EXPECT_EQ(readText(stick() + "XF.TXT"), lines);
  // The canteen text backup's tail is a bare "_".
  const auto txt = stickBackups(R"(K\d{14}_\.TXT)");
  ASSERT_EQ(txt.size(), 1u);
  EXPECT_EQ(readText(stick() + "DownBak/" + txt[0]), lines);

  writeText(stick() + "NONE.DAT", canteenRecord(3, 43, 1));
  // A record of kind 3 alone gives no line, so the conversion returns 1 and writes no text file.
  EXPECT_EQ(convertCanteen(stick().c_str(), "NONE"), 1);
  EXPECT_FALSE(std::filesystem::exists(stick() + "NONE.TXT"));
  EXPECT_EQ(convertCanteen(stick().c_str(), "MISSING"), 1);
}

}  // namespace
