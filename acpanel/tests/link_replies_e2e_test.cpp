// Replies through the exports against a simulated panel: spoilt replies,
// refusals, bytes that were on the line before the request, and how soon a
// call ends once its reply is complete.
#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

constexpr int kPort = 3;

using Call = int (*)(char*);

TEST(LinkReplies, SpoiltOrRefusedRepliesGiveTheirCodeWithTheTextAllSpaces) {
  PanelTestLine com3(kPort, {panelAt(1), panelAt(128)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  using Faults = velsim::panels::PanelFaults;
  const struct {
    const char* name;
    int address;
    Call call;
    std::function<void(Faults&)> arm;
    int code;
  } cases[] = {
      {"other address", 1, polling, [](Faults& f) { f.wrong_address.arm(); }, ACP_WRONG_REPLY},
      {"other address (128 answers as 0)", 128, polling, [](Faults& f) { f.wrong_address.arm(); },
       ACP_WRONG_REPLY},
      {"wrong check", 1, polling, [](Faults& f) { f.bad_check.arm(); }, ACP_WRONG_REPLY},
      {"wrong check on an accepted setting", 1, rst_alarm, [](Faults& f) { f.bad_check.arm(); }, ACP_WRONG_REPLY},
      {"wrong check on a query", 1, req_time, [](Faults& f) { f.bad_check.arm(); }, ACP_WRONG_REPLY},
      {"four bytes", 1, polling, [](Faults& f) { f.short_reply.arm(4); }, ACP_WRONG_REPLY},
      {"one byte", 1, rst_alarm, [](Faults& f) { f.short_reply.arm(1); }, ACP_WRONG_REPLY},
      {"rejected", 1, polling, [](Faults& f) { f.refusal.arm(0xFA); }, ACP_REJECTED},
      {"refused", 1, polling, [](Faults& f) { f.refusal.arm(0xFD); }, ACP_REFUSED},
      {"setting rejected", 1, rst_alarm, [](Faults& f) { f.refusal.arm(0xFA); }, ACP_REJECTED},
      {"query refused", 1, req_time, [](Faults& f) { f.refusal.arm(0xFD); }, ACP_REFUSED},
  };
  PanelLine& line = com3.line();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arm(com3.panel(static_cast<unsigned>(c.address)).faults());
    line.received().clear();
    CallerBuffer buffer(kPort, c.address);
    EXPECT_EQ(c.call(buffer.data()), c.code);
    EXPECT_EQ(buffer.result(), kBlankResult);
    EXPECT_TRUE(buffer.guardIntact());
    // Any reply ends the call: a spoilt poll is not repeated.
    ASSERT_TRUE(line.received().wait_for_size(6, 1000ms));
    EXPECT_TRUE(lineStaysAt(line, line.received().size()));
    EXPECT_EQ(line.received().size(), 6u);
  }
  // The faults were used up: the same calls succeed again.
  CallerBuffer poll(kPort, 128);
  EXPECT_EQ(polling(poll.data()), ACP_SUCCESS);
  CallerBuffer reset(kPort, 1);
  EXPECT_EQ(rst_alarm(reset.data()), ACP_SUCCESS);
  EXPECT_EQ(reset.result(), padded("FB"));
}

// Stray bytes 150 ms after a reply wait in the input until the next request.
TEST(LinkReplies, StrayBytesBeforeARequestAreNotItsReply) {
  PanelTestLine com3(kPort, {panelAt(1)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  // A good poll reply that says something else than the panel will.
  com3.panel(1).faults().stray_bytes.arm(velsim::panels::kStrayDelay, 1, panelFrame(1, 0xFF, {0x80}));

  CallerBuffer first(kPort, 1);
  EXPECT_EQ(polling(first.data()), ACP_SUCCESS);
  EXPECT_EQ(first.result(), padded("FFAAAAAAAAD"));
  std::this_thread::sleep_for(velsim::panels::kStrayDelay + 150ms);

  CallerBuffer second(kPort, 1);
  EXPECT_EQ(polling(second.data()), ACP_SUCCESS);
  EXPECT_EQ(second.result(), padded("FFAAAAAAAAD"));
}

// A reply to a request that had already given up arrives before the next.
TEST(LinkReplies, ALateAnswerIsNotTakenAsTheNextRequestsReply) {
  PanelTestLine com3(kPort, {panelAt(1)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelDevice& panel = com3.panel(1);
  panel.modify([](PanelState& s) { s.door_relay_time = 5; });
  panel.faults().late_answer.arm(300ms);

  CallerBuffer first(kPort, 1);
  EXPECT_EQ(req_drt(first.data()), ACP_NO_REPLY);
  EXPECT_EQ(first.result(), kBlankResult);
  std::this_thread::sleep_for(300ms);  // the late "005" is now in the input

  panel.modify([](PanelState& s) { s.door_relay_time = 9; });
  CallerBuffer second(kPort, 1);
  EXPECT_EQ(req_drt(second.data()), ACP_SUCCESS);
  EXPECT_EQ(second.result(), padded("D2009"));
}

// A complete reply ends the call at once rather than after 100 ms of silence.
TEST(LinkReplies, CallsAgainstAnUnpacedPanelEndWellBeforeTheSilenceWouldEndThem) {
  PanelTestLine com3(kPort, {panelAt(1)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  constexpr int kCalls = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) {
    CallerBuffer buffer(kPort, 1);
    ASSERT_EQ((i % 2 == 0 ? req_time : rst_alarm)(buffer.data()), ACP_SUCCESS) << i;
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, kCalls * 100ms / 2);
}

}  // namespace
}  // namespace acpanel_e2e
