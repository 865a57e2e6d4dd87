/*
 * Checks parsing of the clocks' identification strings into model, reader type, version and
 * protocol order, along with the model-to-order table, record frame sizes and display names.
 */
#include <gtest/gtest.h>

#include "pellowif/identification.h"

namespace id = pellowif::identification;

// Order follows the form: one run without commas is 1, three comma fields give 2, four give 3; two
// or five fields are refused, and spaces around a field are trimmed.
TEST(Identification, ModelStringsGiveModelReaderVersionAndOrder) {
  struct Case {
    const char* text;
    bool ok;
    int order, model, reader;
    double version;
  };
  const Case cases[] = {
      {"PELLOW384C1.30", true, 1, 384, 1, 1.30},
      {"PELLOW274D1.02", true, 1, 274, 0, 1.02},
      {"KORVEL-V1.5", true, 1, 427, 1, 1.0},
      {"something else", false, 1, 0, 0, 0},
      {"PELLOW,735C,Ver1.28", true, 2, 735, 1, 1.28},
      {"PELLOW,736,Ver1.30", true, 2, 736, 2, 1.30},
      {"PELLOW,547D,Ver2.0,20150302", true, 3, 547, 0, 2.0},
      {"PELLOW, 547CI ,Ver2.1,20150302", true, 3, 547, 3, 2.1},
      {"PELLOW,547", false, 0, 0, 0, 0},
      {"a,b,c,d,e", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto got = id::parse(c.text);
    EXPECT_EQ(got.ok, c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(got.order, c.order) << c.text;
    EXPECT_EQ(got.model, c.model) << c.text;
    EXPECT_EQ(got.readerType, c.reader) << c.text;
    EXPECT_DOUBLE_EQ(got.version, c.version) << c.text;
  }
}

// An unlisted model such as 4317 gets order 2; for model 435 the frame size drops from 64 at
// version 2.0 to 32 at 2.1.
TEST(Identification, ModelTableAndFrameSize) {
  EXPECT_EQ(id::versionOrder(384), 1);
  EXPECT_EQ(id::versionOrder(547), 3);
  EXPECT_EQ(id::versionOrder(4317), 2);
  EXPECT_EQ(id::recordFrameSize(435, 2.0, 1, false), 64);
  EXPECT_EQ(id::recordFrameSize(435, 2.1, 1, false), 32);
  EXPECT_EQ(id::recordFrameSize(547, 1.0, 3, true), 64);
  EXPECT_EQ(id::recordFrameSize(547, 1.0, 3, false), 32);
}

TEST(Identification, TypeNames) {
  EXPECT_EQ(id::typeName("PELLOW,547C,Ver2.0"), "547C");
  EXPECT_EQ(id::typeName("x,y,PELLOW4351"), "PW-4351");
  EXPECT_EQ(id::typeName("x,y,KORVEL4.20ab"), "PW-427");
  EXPECT_EQ(id::typeName("x,y,other"), "");
}
