// Where the driver looks for the library's record file: the record folder
// rule shared with the library, and the name found whatever its case.
#include "drivers/rb20/record_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/tests/temp_folder.h"

namespace {

using velmora::drivers::rb20::findRecordFile;
using velmora::drivers::rb20::recordFilePath;

class RecordFileTest : public testing::Test {
 protected:
  void SetUp() override { ::setenv("VELMORA_HOME", home_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("VELMORA_HOME"); }

  void settings(const std::string& lines) { std::ofstream(home_.path() + "KQDLL.INI") << lines; }
  std::string home() const { return home_.path(); }

 private:
  TempFolder home_;
};

TEST_F(RecordFileTest, RecordFileFollowsKqtxtpathAsTheLibraryWritesIt) {
  const struct {
    const char* ini;
    std::string expected;
  } cases[] = {
      {"", home() + "KQREC.TXT"},                                     // no settings file
      {"[PARAM]\nKQTXTPATH=\n", home() + "KQREC.TXT"},                // empty: the host folder
      {"[param]\nkqtxtpath=/srv/recs/\n", "/srv/recs/KQREC.TXT"},     // keys without case
      {"[PARAM]\nKQTXTPATH=/srv/recs\n", "/srv/recsKQREC.TXT"},       // no '/' is added
      {"[OTHER]\nKQTXTPATH=/srv/recs/\n", home() + "KQREC.TXT"},      // only section PARAM counts
  };
  for (const auto& c : cases) {
    settings(c.ini);
    EXPECT_EQ(recordFilePath(), c.expected) << c.ini;
  }
}

TEST_F(RecordFileTest, FindsTheRecordFileWhateverTheCaseOfItsName) {
  EXPECT_FALSE(findRecordFile(home() + "KQREC.TXT"));
  std::ofstream(home() + "kqrec.txt") << "line\r\n";
  EXPECT_EQ(findRecordFile(home() + "KQREC.TXT"), home() + "kqrec.txt");
  // A folder KQTXTPATH without '/' names a file beside it, not inside it.
  std::ofstream(home() + "recsKqRec.txt") << "line\r\n";
  EXPECT_EQ(findRecordFile(home() + "recsKQREC.TXT"), home() + "recsKqRec.txt");
}

}  // namespace
