// Panel commands through a dialled modem against simulated panels: they
// work as on a direct line, and a carrier lost in the middle of a record
// reply leaves that record for the next read.
#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

constexpr int kPort = 3;

class ModemData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Transactions of site 1, cards 1001, 1002, 1003.
    for (std::uint16_t card = 1001; card <= 1003; ++card) {
      panel().add_transaction(1, card, velsim::DateTime{2024, 3, 5, 7, 8, 9, 2}, 0x01);
    }
    ASSERT_EQ(openPort(kPort), ACP_OPENED);
  }

  PanelDevice& panel() { return com3_.panel(1); }
  velsim::Modem& modem() { return com3_.line().modem(); }
  std::size_t readPointer() { return panel().snapshot().read_pointer; }

  int dial() {
    CallerBuffer buffer(kPort, 1);
    return dial_modem(buffer.data(), "5551234");
  }

  // req_trans1: the code and the result text (site and card from character 2).
  int readOne(std::string& result) {
    CallerBuffer buffer(kPort, 1);
    const int code = req_trans1(buffer.data());
    result = buffer.result();
    return code;
  }

  PanelTestLine com3_{kPort, {panelAt(1)}, PanelLineOptions{.modem = true}};
};

TEST_F(ModemData, PanelCommandsWorkOnceDialledAsOnADirectLine) {
  // Before dialling the modem keeps the panel's bytes to itself.
  CallerBuffer early(kPort, 1);
  EXPECT_EQ(req_time(early.data()), ACP_NO_REPLY);

  ASSERT_EQ(dial(), ACP_SUCCESS);
  CallerBuffer poll(kPort, 1);
  EXPECT_EQ(polling(poll.data()), ACP_SUCCESS);
  EXPECT_EQ(poll.result(), padded("FFAAAAAAAAD"));

  CallerBuffer time(kPort, 1);
  EXPECT_EQ(req_time(time.data()), ACP_SUCCESS);
  EXPECT_EQ(time.result().substr(0, 2), "ED");
  EXPECT_EQ(time.result().find_first_not_of("0123456789", 2), 16u);

  std::string record;
  EXPECT_EQ(readOne(record), ACP_SUCCESS);
  EXPECT_EQ(record.substr(0, 10), "D900101001");
  EXPECT_TRUE(eventually([&] { return readPointer() == 1; })) << "the acknowledgement went through the modem";
  EXPECT_EQ(readOne(record), ACP_SUCCESS);
  EXPECT_EQ(record.substr(0, 10), "D900101002");
}

TEST_F(ModemData, NoCarrierInTheMiddleOfARecordLeavesItForTheNextRead) {
  ASSERT_EQ(dial(), ACP_SUCCESS);
  std::string record;
  ASSERT_EQ(readOne(record), ACP_SUCCESS);
  ASSERT_TRUE(eventually([&] { return readPointer() == 1; }));

  // The reply breaks off after 8 of its 15 bytes, followed by "3\r".
  modem().no_carrier().arm(8);
  PanelLine& line = com3_.line();
  const std::size_t before = line.received().size();
  EXPECT_EQ(readOne(record), ACP_WRONG_REPLY);
  EXPECT_EQ(record, kBlankResult);
  EXPECT_FALSE(modem().snapshot().connected);
  // Only the request went out: no acknowledgement followed it (the modem,
  // now in command mode, would not have passed one on anyway).
  const Bytes request = panelFrame(1, 0xD9);
  const Bytes all = receivedOnce(line, before + request.size());
  EXPECT_TRUE(lineStaysAt(line, before + request.size(), 100ms));
  EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), request);
  EXPECT_EQ(readPointer(), 1u);

  ASSERT_EQ(dial(), ACP_SUCCESS);
  EXPECT_EQ(readOne(record), ACP_SUCCESS);
  EXPECT_EQ(record.substr(0, 10), "D900101002");
  EXPECT_TRUE(eventually([&] { return readPointer() == 2; }));
}

}  // namespace
}  // namespace acpanel_e2e
