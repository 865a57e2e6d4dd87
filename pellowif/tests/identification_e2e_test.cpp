// Who a called clock is: model, reader type, version, protocol generation
// and display name, as the library reads them from the clocks' own
// identification strings.
#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockIdentification = ClockSimFixture;

TEST_F(ClockIdentification, TheIdentificationStringNamesModelReaderVersionAndOrder) {
  struct Case {
    unsigned model;
    int reader;
    int order;
    double version;
    const char* typeName;
  };
  const Case cases[] = {
      {384, 1, 1, 1.3, ""},       // maker word, model, "C", version
      {384, 0, 1, 1.3, ""},       // "D": reader type 0
      {427, 1, 1, 1.0, ""},       // the brand word's own form
      {735, 1, 2, 1.3, "735C"},   // three fields
      {736, 2, 2, 1.3, "736"},    // no reader letter
      {547, 1, 3, 2.1, "547C"},   // four fields
      {435, 0, 3, 2.1, "435D"},   // "D" after the model
      {547, 3, 3, 2.1, "547CI"},  // a letter after the reader letter
  };
  std::vector<std::shared_ptr<ClockDevice>> clocks;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    clocks.push_back(clock(cases[i].model, static_cast<unsigned>(i + 1), 0, cases[i].reader));
  }
  start(clocks);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.model << " reader " << c.reader);
    // A fresh slot: the model a slot learned stays with it. Without command
    // verify the call does not wait for a check byte.
    const int h = PW(OpenCommPort)(1, 9600);
    ASSERT_GT(h, 0);
    PW(SetCmdVerify)(0);
    ASSERT_TRUE(PW(CallClock)(h, static_cast<int>(i + 1)));
    int model = 0;
    int reader = -1;
    double version = 0;
    ASSERT_TRUE(PW(GetClockModel)(h, &model, &version, &reader));
    EXPECT_EQ(model, static_cast<int>(c.model));
    EXPECT_EQ(reader, c.reader);
    EXPECT_DOUBLE_EQ(version, c.version);
    EXPECT_EQ(PW(GetClockVersionOrd)(h, 1), c.order);
    EXPECT_EQ(PW(ClockVerOrd)(static_cast<int>(c.model)), c.order);
    char name[PW_REPLY_BUFFER] = "untouched";
    EXPECT_TRUE(PW(GetClockTypeStr)(h, name));
    EXPECT_STREQ(name, c.typeName);
    EXPECT_TRUE(PW(ClosePortHandle)(h));
  }
}

}  // namespace
}  // namespace pellowif_e2e
