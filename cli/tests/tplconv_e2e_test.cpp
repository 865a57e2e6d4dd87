// tplconv on an enrolment as it came over the link from a simulated ZX47V
// terminal: Sh -> Arm -> Sh keeps every record's minutiae and carried-over
// bytes.
#include <gtest/gtest.h>

#include <string>

#include "cli/tests/template_fixture.h"
#include "platform/tests/temp_folder.h"
#include "sim/fingerprint/fingerprint_test_home.h"
#include "zxnet/zxnet.h"

namespace {

using namespace tplconv_test;
namespace fp = velsim::fingerprint;

constexpr const char* kAddress = "127.0.27.1";
constexpr std::uint8_t kMachine = 1;
constexpr std::uint8_t kLogin = 0x80;
constexpr std::uint8_t kReadEnrolment = 0x91;
constexpr int kTimeOut = 1000;
constexpr std::size_t kShRecords[] = {8, 410};
constexpr std::size_t kShRecordKept = 272;  // bytes 1-271 of an Sh record come back; the relation table is rebuilt

// The enrolment read back from the terminal with 0x91, as the link carries it.
Bytes readEnrolmentOverTheLink(const fp::EnrolmentKey& key) {
  std::uint16_t status = 9;
  std::uint32_t value = 0;
  EXPECT_EQ(SocketSendCommand(kMachine, kLogin, 0, &status, nullptr, kTimeOut), ZXNET_OK);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  Bytes block(1836);
  EXPECT_EQ(SocketReadData(block.data(), block.size(), kMachine, kReadEnrolment, fp::param_of_key(key), &status,
                           &value, kTimeOut, 1024),
            ZXNET_OK);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  return block;
}

TEST(TplconvOnATerminalsEnrolment, ShToArmAndBackKeepsTheRecords) {
  fp::FingerprintTestHome home;
  auto& endpoint = home.add_endpoint(kAddress, fp::make_zx47v(kMachine));
  // A template the terminal keeps as a host wrote it: scrambled, its header
  // bytes 1-5 holding the user key in clear.
  const Bytes host = shTemplate();
  const fp::EnrolmentKey key {42, kMachine, 1};
  endpoint.device().put_enrolment(key, {fp::template_block(host, key, 1), 1, true});

  ASSERT_EQ(SocketOpen(kAddress, fp::kDefaultPort), ZXNET_OK);
  const Bytes fromLink = readEnrolmentOverTheLink(key);
  SocketClose();
  ASSERT_FALSE(::testing::Test::HasFailure());

  TempFolder folder;
  const std::string in = folder.path() + "enrolment.sh";
  const std::string arm = folder.path() + "enrolment.arm";
  const std::string back = folder.path() + "enrolment.back.sh";
  writeFile(in, fromLink);
  const Outcome toArm = runTplconv("sh-arm '" + in + "' '" + arm + "'");
  ASSERT_EQ(toArm.status, 0) << toArm.output;
  const Outcome toSh = runTplconv("arm-sh '" + arm + "' '" + back + "'");
  ASSERT_EQ(toSh.status, 0) << toSh.output;

  const auto converted = readFile(arm);
  const auto returned = readFile(back);
  ASSERT_TRUE(converted && returned);
  ASSERT_EQ(converted->size(), 1412u);
  ASSERT_EQ(returned->size(), 1836u);
  const Bytes armPlain = scrambled(*converted);
  const Bytes shPlain = scrambled(*returned);
  EXPECT_EQ(slice(shPlain, 0, 8), Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
  for (std::size_t r = 0; r < 2; ++r) {
    const std::size_t at = kShRecords[r];
    const std::size_t armAt = 8 + 400 * r;
    EXPECT_EQ(shPlain[at], 0x20);
    EXPECT_EQ(slice(shPlain, at + 1, kShRecordKept - 1), slice(host, at + 1, kShRecordKept - 1)) << "record " << r + 1;
    // On the way, the Arm record holds the same minutiae and count.
    EXPECT_EQ(slice(armPlain, armAt + kArmLayout.minutiae, 232), slice(host, at + kShLayout.minutiae, 232))
        << "record " << r + 1;
    EXPECT_EQ(armPlain[armAt + kArmLayout.count], triangle().size());
  }
}

}  // namespace
