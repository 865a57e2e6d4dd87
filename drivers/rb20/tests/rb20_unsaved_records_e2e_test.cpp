// A download the library could not save: the driver's error text says why
// and where the downloaded records are kept.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "machine/tx_error.h"
#include "platform/tests/full_disk.h"
#include "rb20_fixture.h"

namespace {

using velmora::testing::FullDisk;

class Rb20UnsavedRecords : public Rb20Fixture {};

// New-type terminals count the records as taken once the download ends, so
// the raw backup is where they are. (Old-type terminals keep them: the
// library answers 1 and the driver reports a communication error.)
TEST_F(Rb20UnsavedRecords, NewTypeErrorTextNamesTheRawBackup) {
  addPunch(kNewType, 806157, {2007, 4, 18, 8, 5, 0, 3}, 0);
  const std::string out = home_.path() + "collected.txt";
  {
    FullDisk full(15);  // room for the raw record's 11 bytes, not for its line
    EXPECT_FALSE(machine_->CollectData(kNewType, out));
  }
  EXPECT_EQ(machine_->LastError(), velmora::machine::metFILEREADERROR);
  std::string kept;
  for (const auto& e : std::filesystem::directory_iterator(home_.path() + "DownBak")) {
    if (std::regex_match(e.path().filename().string(), std::regex(R"(K\d{14}_01\.BIN)"))) kept = e.path().string();
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(std::filesystem::file_size(kept), 11u);
  const std::string text = machine_->LastErrorStr();
  EXPECT_EQ(text.rfind("操作文件出错 : 系统错误 : Cannot write file", 0), 0u) << text;
  EXPECT_NE(text.find("The downloaded records are kept in \"" + kept + "\"."), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
