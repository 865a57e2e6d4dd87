/*
 * Checks two conversions: a terminal's record text into the driver's record line with its in/out
 * digit appended, and a staff name into the bytes the terminal keeps for it.
 */
#include "drivers/rb20/record_line_conversion.h"

#include <gtest/gtest.h>

#include "drivers/rb20/roster_sender.h"

using velmora::drivers::rb20::terminalName;
using velmora::drivers::rb20::toDriverLine;

TEST(Rb20RecordLine, MachineTextCarriesTheInOutState) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"000080615708:052007041807", "000080615708:0520070418070"},
      {"000080615708:052007041835", "000080615708:0520070418052"},
      {"000080615708:052007041861", "000080615708:0520070418011"},
      {"000080615708:052007041895", "000080615708:0520070418052"},
      {"000080615708:052007041829", "000080615708:0520070418290"},
      // A six-digit card: right-aligned, blanks become zeros.
      {"80615708:052007041801", "000080615708:0520070418010"},
      {"  80615708:052007041801 \r", "000080615708:0520070418010"},
  };
  // The last two digits of the terminal's text become the machine number and the in/out state: 35
  // and 95 give machine 05 with state 2, 61 gives 01 with state 1, and 07 and 29 stay as they are
  // with state 0.
  for (const auto& c : cases) EXPECT_EQ(toDriverLine(c.in), c.out) << c.in;
}

TEST(Rb20RecordLine, NamesAreGbkCutToEightBytes) {
  // A name is not padded at this level: "Li" stays two bytes, and "Wang Xiaoming", 13 bytes, is
  // cut to "Wang Xia".
  EXPECT_EQ(terminalName("张三李四王"), "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4");
  EXPECT_EQ(terminalName("Li"), "Li");
  EXPECT_EQ(terminalName("Wang Xiaoming"), "Wang Xia");
}
