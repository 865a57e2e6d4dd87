// The serial stand-in end to end: its exports against simulated fingerprint
// terminals on a pseudo-terminal line, directly and through a dial-up modem.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "outside/zxser/zxser.h"
#include "sim/fingerprint/fingerprint_test_home.h"

namespace {

using velsim::Bytes;
using velsim::fingerprint::EnrolmentKey;
using velsim::fingerprint::FingerprintLine;
using velsim::fingerprint::FingerprintTestHome;
using velsim::fingerprint::make_zx47v;
using velsim::fingerprint::Packet;

constexpr int kTimeOut = 1000;
constexpr std::uint8_t kGetModel = 0x79;
constexpr std::uint8_t kPowerOff = 0x82;
constexpr std::uint8_t kReadEnrolment = 0x91;
constexpr std::size_t kTemplateSize = 1836;

std::uint32_t modelAnswer(std::uint16_t productCode) { return (std::uint32_t{productCode} << 16) | 0x0100; }

class FingerprintSerial : public ::testing::Test {
 protected:
  void TearDown() override { ZxSerClose(); }
  FingerprintTestHome home_;
};

// Terminals 1 and 2 share COM3; each answers only what is addressed to it,
// and the wake-up reaches both.
TEST_F(FingerprintSerial, TwoTerminalsOnOneLineAnswerEachForItselfAndBothWakeUp) {
  auto& line = home_.add_line(3, {make_zx47v(1, 0x0913), make_zx47v(2, 0x0731)});
  ASSERT_EQ(ZxSerOpen(3, 0, nullptr), ZXSER_OK);

  std::uint16_t status = 9;
  std::uint32_t value = 9;
  ASSERT_EQ(ZxSerSendCommand(1, kGetModel, 0, &status, &value, kTimeOut), ZXSER_OK);
  EXPECT_EQ(value, modelAnswer(0x0913));
  ASSERT_EQ(ZxSerSendCommand(2, kGetModel, 0, &status, &value, kTimeOut), ZXSER_OK);
  EXPECT_EQ(value, modelAnswer(0x0731));

  // A template of terminal 2, read in blocks of 1,024 and 812 bytes.
  const EnrolmentKey key{4, 2, 1};
  Bytes host(kTemplateSize);
  for (std::size_t i = 0; i < host.size(); ++i) host[i] = static_cast<std::uint8_t>(i * 5 + 3);
  const Bytes stored = velsim::fingerprint::template_block(host, key, 0);
  line.device(2).put_enrolment(key, {stored, 0, true});
  line.packets().clear();
  Bytes buf(kTemplateSize);
  ASSERT_EQ(
      ZxSerReadData(buf.data(), kTemplateSize, 2, kReadEnrolment, param_of_key(key), &status, &value, kTimeOut, 1024),
      ZXSER_OK);
  EXPECT_EQ(status, ZXSER_ACCEPTED);
  EXPECT_EQ(value, kTemplateSize);
  EXPECT_EQ(buf, stored);
  const auto sent = line.packets().packets();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].block, 0u);
  EXPECT_EQ(sent[0].length, 1024u);
  EXPECT_EQ(sent[1].block, 1u);
  EXPECT_EQ(sent[1].length, 812u);

  for (std::uint8_t machine : {1, 2}) {
    ASSERT_EQ(ZxSerSendCommand(machine, kPowerOff, 0, &status, &value, kTimeOut), ZXSER_OK);
    EXPECT_FALSE(line.device(machine).powered());
  }
  EXPECT_EQ(ZxSerSendCommand(1, kGetModel, 0, &status, &value, 200), ZXSER_FAILED);
  ASSERT_EQ(ZxSerPowerOn(), ZXSER_OK);
  // The call returns once its packets are written; the terminals take them a moment later.
  EXPECT_TRUE(line.packets().wait_until(
      [](const std::vector<Packet>& packets) {
        return std::count_if(packets.begin(), packets.end(), [](const Packet& p) { return p.wake_up; }) == 30;
      },
      std::chrono::seconds(2)));
  for (std::uint8_t machine : {1, 2}) {
    EXPECT_TRUE(line.device(machine).powered());
    EXPECT_EQ(ZxSerSendCommand(machine, kGetModel, 0, &status, &value, kTimeOut), ZXSER_OK);
  }
}

// Through the simulator's modem: a number that connects opens the line and
// the terminal behind it answers; a busy number fails the open.
TEST_F(FingerprintSerial, DialThroughTheModemConnectsToTheTerminal) {
  auto modem = std::make_shared<velsim::Modem>();
  modem->set_outcome("5550000", velsim::DialOutcome::Busy);
  FingerprintLine line({make_zx47v(1, 0x0915)}, 0, modem);
  std::ofstream(home_.ini_path()) << "[Ports]\nCOM4=" << line.path() << "\n";

  EXPECT_EQ(ZxSerOpen(4, 1, "5550000"), ZXSER_FAILED);
  EXPECT_FALSE(modem->snapshot().connected);

  ASSERT_EQ(ZxSerOpen(4, 1, "0,5551234"), ZXSER_OK);
  const auto state = modem->snapshot();
  EXPECT_TRUE(state.connected);
  EXPECT_FALSE(state.command_mode);
  ASSERT_EQ(state.dialled.size(), 2u);
  EXPECT_EQ(state.dialled[1], "0,5551234");

  std::uint16_t status = 9;
  std::uint32_t value = 9;
  ASSERT_EQ(ZxSerSendCommand(1, kGetModel, 0, &status, &value, kTimeOut), ZXSER_OK);
  EXPECT_EQ(status, ZXSER_ACCEPTED);
  EXPECT_EQ(value, modelAnswer(0x0915));
  const auto sent = line.packets().packets();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, kGetModel);
  EXPECT_EQ(ZxSerClose(), ZXSER_OK);
}

}  // namespace
