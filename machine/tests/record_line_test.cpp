// Record lines into KQRecord: every line form, and the lines that do not
// convert.
#include <gtest/gtest.h>

#include "automation/automation_error.h"
#include "machine/class_factory.h"
#include "machine/record_line.h"

using namespace velmora::machine;
using velmora::automation::AutomationError;
using velmora::automation::DateTimeParts;

namespace {

// One well-formed line and the field values it must yield. PrintTo shows name as the case label in
// test output.
struct LineCase {
  const char* name;
  std::string line;
  std::string no;
  int noType;
  DateTimeParts when;
  int macNo;
  int ioType;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RecordLineForms : public testing::TestWithParam<LineCase> {};

// Besides the parsed fields, this checks that Id and CollectDateTime stay at zero, since filling
// from a line does not set them.
TEST_P(RecordLineForms, FillTheRecord) {
  const LineCase& c = GetParam();
  auto record = createInstance<IKQRecord>();
  ASSERT_NE(record, nullptr);
  fillFromRecordLine(*record, c.line);
  EXPECT_EQ(record->No(), c.no);
  EXPECT_EQ(record->NoType(), c.noType);
  EXPECT_EQ(record->RecordDateTime().parts(), c.when);
  EXPECT_EQ(record->MacNo(), c.macNo);
  EXPECT_EQ(record->IOType(), c.ioType);
  EXPECT_EQ(record->Id(), 0);
  EXPECT_EQ(record->CollectDateTime().days(), 0.0);
}

// 18 April 2007 at 08:05, the moment most lines below share.
const DateTimeParts k0805{2007, 4, 18, 8, 5, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Forms, RecordLineForms,
    testing::Values(
        LineCase{"dollar fill, two-digit machine", "$$$$$$1234" "08:05" "20070418" "01" "1",
                 "1234", 1, k0805, 1, 1},
        LineCase{"zero fill, ten-digit machine", "0000012345" "17:30" "20070418" "0000000003" "0",
                 "0000012345", 0, {2007, 4, 18, 17, 30, 0, 0}, 3, 0},
        LineCase{"at marker", "@@@@@@0042" "08:05" "20070418" "12" "2", "0042", 2, k0805, 12, 2},
        LineCase{"capital I removes both cases", "Ii12345678" "08:05" "20070418" "01" "1",
                 "12345678", 3, k0805, 1, 1},
        LineCase{"capital I wins over dollar", "$I$1234567" "08:05" "20070418" "01" "1",
                 "$$1234567", 3, k0805, 1, 1},
        LineCase{"small i alone is no marker", "i123456789" "08:05" "20070418" "01" "1",
                 "i123456789", 0, k0805, 1, 1},
        LineCase{"blanks in the number are kept", "      1234" "08:05" "20070418" "01" "1",
                 "      1234", 0, k0805, 1, 1},
        LineCase{"trailing text after the in/out digit", "0000001234" "08:05" "20070418" "02" "3" "xyz",
                 "0000001234", 0, k0805, 2, 3},
        LineCase{"seconds, two-digit machine", "0000001234" "08:05:09" "20070418" "01" "1",
                 "0000001234", 0, {2007, 4, 18, 8, 5, 9, 0}, 1, 1},
        LineCase{"seconds, ten-digit machine", "0000001234" "23:59:59" "20001231" "0000000123" "4",
                 "0000001234", 0, {2000, 12, 31, 23, 59, 59, 0}, 123, 4},
        LineCase{"line terminator", "0000012345" "17:30" "20070418" "0000000003" "0" "\r\n",
                 "0000012345", 0, {2007, 4, 18, 17, 30, 0, 0}, 3, 0}));

// A line that must fail to convert. PrintTo shows name as the case label.
struct BadLine {
  const char* name;
  std::string line;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class MalformedRecordLines : public testing::TestWithParam<BadLine> {};

TEST_P(MalformedRecordLines, AreAnAutomationErrorAndChangeNothing) {
  auto record = createInstance<IKQRecord>();
  // No and MacNo are set before parsing so the test can see that a failed line leaves both in
  // place. Any error must also carry a non-empty message.
  record->setNo("before");
  record->setMacNo(77);
  try {
    fillFromRecordLine(*record, GetParam().line);
    ADD_FAILURE() << "converted: " << GetParam().line;
  } catch (const AutomationError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  }
  EXPECT_EQ(record->No(), "before");
  EXPECT_EQ(record->MacNo(), 77);
}

// The failures cover lines too short to hold a time, impossible dates and times, and a non-digit
// in each numeric field. They also cover a missing in/out digit, a ten-digit machine number above
// INT32_MAX, and a minus sign, which toInt refuses.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedRecordLines,
    testing::Values(BadLine{"empty", ""},
                    BadLine{"number field only", "0000001234"},
                    BadLine{"no such day", "0000001234" "08:05" "20070230" "01" "1"},
                    BadLine{"month 13", "0000001234" "08:05" "20071301" "01" "1"},
                    BadLine{"hour 24", "0000001234" "24:00" "20070418" "01" "1"},
                    BadLine{"letter in the time", "0000001234" "08:5x" "20070418" "01" "1"},
                    BadLine{"time without colon", "0000001234" "08-05" "20070418" "01" "1"},
                    BadLine{"letter in the year", "0000001234" "08:05" "2oo70418" "01" "1"},
                    BadLine{"letter in the machine number", "0000001234" "08:05" "20070418" "0x" "1"},
                    BadLine{"letter as in/out digit", "0000001234" "08:05" "20070418" "01" "x"},
                    BadLine{"no in/out digit", "0000001234" "08:05" "20070418" "01"},
                    BadLine{"machine number beyond int32", "0000001234" "08:05" "20070418" "9999999999" "1"},
                    BadLine{"negative machine number", "0000001234" "08:05" "20070418" "-1" "1"}));

}  // namespace
