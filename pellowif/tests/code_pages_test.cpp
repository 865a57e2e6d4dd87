/*
 * Checks two text helpers: a CRC-16 check over hex-digit text whose last four lower-case digits
 * carry the CRC, and conversion between GB and Big5 byte strings, measured against the platform's
 * own codecs.
 */
#include <gtest/gtest.h>

#include <string>

#include "pellowif/code_pages.h"
#include "platform/text_codec.h"

namespace cp = pellowif::code_pages;
namespace plat = velmora::platform;

TEST(CheckCrc16, XmodemInLowerCaseOnly) {
  // CRC-16/XMODEM of "123456789" is 31c3.
  const std::string hex = "313233343536373839";
  EXPECT_TRUE(cp::checkCrc16(hex + "31c3"));
  EXPECT_TRUE(cp::checkCrc16(hex + "3" + "31c3"));  // a trailing odd digit is ignored
  EXPECT_FALSE(cp::checkCrc16(hex + "31C3"));
  EXPECT_FALSE(cp::checkCrc16(hex + "31c4"));
  EXPECT_TRUE(cp::checkCrc16("0000"));  // no bytes: CRC 0
  // Fewer than four digits leave no room for a CRC, so each of these is refused.
  for (const char* shortText : {"", "0", "00", "000"}) EXPECT_FALSE(cp::checkCrc16(shortText));
}

TEST(CodePages, GbAndBig5ConvertLikeTheStandardPages) {
  const std::string gb = plat::encode(plat::CodePage::Gbk, "中文 abc 数据").text;
  const std::string big5 = cp::gbToBig5(gb);
  EXPECT_EQ(plat::decode(plat::CodePage::Big5, big5).text, "中文 abc 數據");
  EXPECT_EQ(plat::decode(plat::CodePage::Gbk, cp::big5ToGb(big5)).text, "中文 abc 数据");
  // Never longer than the input, whatever the input.
  for (const std::string& odd : {std::string("\xB0"), std::string("a\xB0"), std::string("\xFF\xFF\xFF")}) {
    EXPECT_LE(cp::gbToBig5(odd).size(), odd.size());
    EXPECT_LE(cp::big5ToGb(odd).size(), odd.size());
  }
}
