// The link, the common path's error codes and the settings and block
// members.
#include <array>
#include <numeric>

#include "automation/byte_packing.h"
#include "controls/zx30/tests/scripted_transport.h"

namespace zx30test {
namespace {

// On a closed control, the serial-path calls report kErrSerialNotOpen. The name calls and the
// online start report kErrNetworkNotOpen even while serial is selected. Once SetIPAddress selects
// the network link, every call reports kErrNetworkNotOpen.
TEST_F(Zx30ControlTest, ClosedLinksGiveTheirOwnErrorsAndNamesAndOnlineGiveOne) {
  struct Case {
    bool network;
    std::function<bool(ZX30PCtrl&)> call;
    std::int32_t error;
  };
  const std::vector<Case> cases {
      {false, [](ZX30PCtrl& c) { return c.EnableDevice(1, true); }, kErrSerialNotOpen},
      {false, [](ZX30PCtrl& c) { return c.ReadAllGLogData(1); }, kErrSerialNotOpen},
      {false, [](ZX30PCtrl& c) { std::string s; return c.GetUserName(1, 1, 0, &s); }, kErrNetworkNotOpen},
      {false, [](ZX30PCtrl& c) { return c.SetUserName(1, 1, 0, "x"); }, kErrNetworkNotOpen},
      {false, [](ZX30PCtrl& c) { return c.GetGLogDataOnlineStart(1); }, kErrNetworkNotOpen},
      // From here on the network link is selected.
      {true, [](ZX30PCtrl& c) { return c.EnableDevice(1, true); }, kErrNetworkNotOpen},
      {true, [](ZX30PCtrl& c) { return c.ReadAllUserID(1); }, kErrNetworkNotOpen},
  };
  // The serial cases come first because SetIPAddress switches the link for every case after it.
  for (const Case& c : cases) {
    if (c.network) {
      ASSERT_TRUE(control->SetIPAddress("127.0.0.1", 5005));
    }
    EXPECT_FALSE(c.call(*control));
    EXPECT_EQ(error(), c.error);
  }
  // None of the refused calls reached the scripted transport.
  EXPECT_TRUE(calls(Op::command).empty());
  EXPECT_TRUE(calls(Op::write).empty());
}

TEST_F(Zx30ControlTest, OpenTellsTheKindAndRefusesKindsOutsideOneToFour) {
  std::int32_t privilege = 0, password = 0;
  Variant data;
  // Kinds 0, 5 and -1 are refused before the transport is touched, which the empty log then
  // confirms.
  for (const std::int32_t kind : {0, 5, -1}) {
    EXPECT_FALSE(control->OpenCommPort(kind));
    EXPECT_EQ(error(), kErrInvalidArgument);
  }
  EXPECT_TRUE(log.empty());

  control->setTelNumber("123");
  control->setWaitDialTime(7);
  ASSERT_TRUE(control->OpenCommPort(4));
  // The transport is told kind 3 for DeviceKind 4. The telephone number and dial wait set earlier
  // reach the serial open.
  EXPECT_EQ(serial->kind, 3);  // DeviceKind 4 travels as 3
  EXPECT_EQ(serial->openedWith.serialPort, 1);
  EXPECT_EQ(serial->openedWith.telephone, "123");
  EXPECT_EQ(serial->openedWith.dialWait, 7);
  // Open again, with any kind: nothing more happens and the kind stays.
  log.clear();
  // Even kind 5, which a fresh open refuses, succeeds here, because an already-open link returns
  // straight away without checking or changing the kind.
  for (const std::int32_t kind : {2, 5}) {
    EXPECT_TRUE(control->OpenCommPort(kind));
    EXPECT_EQ(error(), kErrSuccess);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(control->GetEnrollData(1, 7, 1, privilege, data, password));
  // 4208 bytes is the read length that follows from the first open's kind 4, which shows the later
  // kinds were ignored.
  EXPECT_EQ(calls(Op::read).back().length, 4208u);
}

// A failed network open reports kErrNetworkNotOpen, and the address and port set beforehand were
// the ones passed to the open.
TEST_F(Zx30ControlTest, OpenFailureGivesOne) {
  network->opens = false;
  ASSERT_TRUE(control->SetIPAddress("127.0.0.9", 4370));
  EXPECT_FALSE(control->OpenCommPort(2));
  EXPECT_EQ(error(), kErrNetworkNotOpen);
  EXPECT_EQ(network->openedWith.address, "127.0.0.9");
  EXPECT_EQ(network->openedWith.networkPort, 4370);
}

TEST_F(Zx30ControlTest, AddressAndPortProperties) {
  // A 300-character address and an empty address are refused, while 255 characters are accepted
  // below.
  EXPECT_FALSE(control->SetIPAddress(std::string(300, '1'), 5005));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_FALSE(control->SetIPAddress("", 5005));
  EXPECT_EQ(control->CommPort(), 1);
  // setCommPort ignores zero and negative ports, so the default of 1 stays.
  control->setCommPort(0);
  control->setCommPort(-3);
  EXPECT_EQ(control->CommPort(), 1);
  control->setCommPort(4);
  EXPECT_EQ(control->CommPort(), 4);
  EXPECT_TRUE(control->SetIPAddress(std::string(255, '1'), 5005));
  // Selecting the network link makes CommPort read 0.
  EXPECT_EQ(control->CommPort(), 0);
  EXPECT_EQ(control->WaitDialTime(), 20);
  EXPECT_TRUE(control->ReadMark());
}

// Kind 1 packs backup and privilege into the parameter and sends value 0. Delete uses 2<<24 |
// 0x12345 = 0x02012345, and privilege uses 3<<28 | 2<<24 | 0x12345 = 0x32012345. Kinds 2 and 4
// send the enrolment number alone as the parameter. The value is then the backup (2), or
// privilege<<4 | backup (0x32).
TEST_F(Zx30ControlTest, UserKeysAndPrivilegePackingFollowTheKind) {
  struct Case {
    std::int32_t kind;
    std::uint32_t deleteParam, deleteValue, privilegeParam, privilegeValue;
  };
  // Enrolment 0x12345, backup 2, privilege 3.
  const Case cases[] = {
      {1, 0x02012345, 0, 0x32012345, 0},
      {2, 0x12345, 2, 0x12345, 0x32},
      {4, 0x12345, 2, 0x12345, 0x32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Closing first is needed, because reopening an open link keeps the earlier kind.
    control->CloseCommPort();
    open(c.kind);
    ASSERT_TRUE(control->DeleteEnrollData(1, 0x12345, 2));
    ASSERT_TRUE(control->ModifyPrivilege(1, 0x12345, 2, 3));
    const auto sent = calls(Op::command);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 0x93);
    EXPECT_EQ(sent[0].param, c.deleteParam);
    EXPECT_EQ(sent[0].valueIn, c.deleteValue);
    EXPECT_EQ(sent[1].code, 0x96);
    EXPECT_EQ(sent[1].param, c.privilegeParam);
    EXPECT_EQ(sent[1].valueIn, c.privilegeValue);
  }
}

TEST_F(Zx30ControlTest, PlainEnrolmentCommandsTakeBackupElevenOnEveryKindButNothingElse) {
  open(1);
  // Backups 11 and 10 are accepted on kind 1. The other values below are refused with
  // kErrInvalidArgument and never sent.
  EXPECT_TRUE(control->DeleteEnrollData(1, 5, 11));
  EXPECT_TRUE(control->EnableUser(1, 5, 10, false));
  for (const std::int32_t backup : {3, 9, 12, 20, -1}) {
    EXPECT_FALSE(control->DeleteEnrollData(1, 5, backup));
    EXPECT_EQ(error(), kErrInvalidArgument);
  }
  const auto sent = calls(Op::command);
  ASSERT_EQ(sent.size(), 2u);
  // EnableUser with false sends the disable command 0x95.
  EXPECT_EQ(sent[1].code, 0x95);
}

TEST_F(Zx30ControlTest, TimeoutsFollowTheLinkAndOutcomesGiveTheirCodes) {
  open(2);
  // With this script, the first call gets no answer and the second is refused; later calls get the
  // default reply.
  serial->once[0x81] = {silent(), refused()};
  EXPECT_FALSE(control->EnableDevice(1, true));
  // No answer reports the entry's failure error, kErrCommandFailed, while a refusal reports
  // kErrRefused.
  EXPECT_EQ(error(), kErrCommandFailed);
  EXPECT_FALSE(control->EnableDevice(1, true));
  EXPECT_EQ(error(), kErrRefused);
  EXPECT_TRUE(control->EnableDevice(1, false));
  const auto sent = calls(Op::command);
  EXPECT_EQ(sent[0].timeoutMs, 1000u);
  // Enabling sends parameter 1 and disabling sends parameter 0. The serial time-out is 1000 ms
  // against 6000 ms on the network link.
  EXPECT_EQ(sent[0].param, 1u);
  EXPECT_EQ(sent[2].param, 0u);

  control->CloseCommPort();
  open(2, LinkKind::network);
  EXPECT_TRUE(control->EnableDevice(1, true));
  EXPECT_EQ(calls(Op::command).back().timeoutMs, 6000u);
}

TEST_F(Zx30ControlTest, DeviceSettingsAreCheckedBothWays) {
  open(3);
  std::int32_t value = -1;
  // Setting 9 allows only 3 to 5, so 6 is refused; 13 is not a setting at all. Neither case sends
  // anything.
  EXPECT_FALSE(control->SetDeviceInfo(1, 9, 6));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_FALSE(control->GetDeviceInfo(1, 13, value));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_TRUE(calls(Op::command).empty());

  // 1500 is the top of setting 6's range and is accepted.
  ASSERT_TRUE(control->SetDeviceInfo(1, 6, 1500));
  EXPECT_EQ(calls(Op::command).back().param, (6u << 16) | 1500u);

  // Setting 1 allows 1 to 20. The answer 0 is refused, 20 is stored, and a silent read reports
  // kErrReadFailed while leaving value at 20.
  serial->once[0xB0] = {accepted(0), accepted(20), silent()};
  EXPECT_FALSE(control->GetDeviceInfo(1, 1, value));
  EXPECT_EQ(error(), kErrRefused);
  EXPECT_TRUE(control->GetDeviceInfo(1, 1, value));
  EXPECT_EQ(value, 20);
  EXPECT_FALSE(control->GetDeviceInfo(1, 2, value));
  EXPECT_EQ(error(), kErrReadFailed);
  EXPECT_EQ(value, 20);

  EXPECT_FALSE(control->GetDeviceStatus(1, 7, value));
  EXPECT_EQ(error(), kErrInvalidArgument);
}

// Each run sends all three steps while they are answered, and only the third step's answer decides
// the result. A silent step stops the run after two sends with kErrCommandFailed.
TEST_F(Zx30ControlTest, InitKeeperSendsThreeStepsAndTheThirdDecides) {
  open(3);
  serial->once[0xC0] = {refused(), refused(), accepted()};
  EXPECT_TRUE(control->InitKeeper(1));
  serial->once[0xC0] = {accepted(), accepted(), refused()};
  EXPECT_FALSE(control->InitKeeper(1));
  EXPECT_EQ(error(), kErrRefused);
  const auto sent = calls(Op::command);
  ASSERT_EQ(sent.size(), 6u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].code, 0xC0);
    // i % 3 + 1 gives the parameters 1, 2, 3, 1, 2, 3 across the two runs.
    EXPECT_EQ(sent[i].param, i % 3 + 1);
    EXPECT_EQ(sent[i].timeoutMs, 30000u);
  }
  log.clear();
  serial->once[0xC0] = {accepted(), silent()};
  EXPECT_FALSE(control->InitKeeper(1));
  EXPECT_EQ(error(), kErrCommandFailed);
  EXPECT_EQ(calls(Op::command).size(), 2u);
}

std::vector<std::uint8_t> productBlock() {
  std::vector<std::uint8_t> block(196);
  // iota from 1 puts the value 193 at index 192.
  std::iota(block.begin(), block.end(), 1);  // no zero byte: every field runs to its end
  return block;
}

// SetEnrollSpace reads the 196-byte product block and writes it back with only byte 192 changed,
// to the low byte of 0x1F7, which is 0xF7. GetEnrollSpace then reads the scripted, unchanged
// block, whose byte 192 is 193.
TEST_F(Zx30ControlTest, SetEnrollSpaceChangesOnlyItsByte) {
  open(3);
  serial->replies[0xB7] = accepted(0, productBlock());
  ASSERT_TRUE(control->SetEnrollSpace(1, 0x1F7));
  const auto reads = calls(Op::read);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].param, 196u);
  const auto writes = calls(Op::write);
  ASSERT_EQ(writes.size(), 1u);
  auto expected = productBlock();
  expected[192] = 0xF7;
  EXPECT_EQ(writes[0].code, 0xB8);
  EXPECT_EQ(writes[0].data, expected);

  std::int32_t space = 0;
  ASSERT_TRUE(control->GetEnrollSpace(1, space));
  EXPECT_EQ(space, 193);
}

TEST_F(Zx30ControlTest, ProductFieldsAreCutAtTheirFieldAndSetProductInfoSendsNothing) {
  open(3);
  std::vector<std::uint8_t> block(196, 'a');
  // The serial-number field starts at byte 32, so a zero at byte 40 leaves 8 characters. The code,
  // send-to and comment fields fill their 32, 32 and 64 bytes.
  block[40] = 0;  // the serial number stops after 8 bytes; the others fill their fields
  serial->replies[0xB7] = accepted(0, block);
  std::string code, serialNumber, dateTime, sendTo, comment;
  ASSERT_TRUE(control->GetProductInfoWithString(1, code, serialNumber, dateTime, sendTo, comment));
  EXPECT_EQ(code, std::string(32, 'a'));
  EXPECT_EQ(serialNumber, std::string(8, 'a'));
  EXPECT_EQ(sendTo, std::string(32, 'a'));
  EXPECT_EQ(comment, std::string(64, 'a'));

  ProductField f1 {}, f2 {}, f3 {}, f4 {};
  ProductComment f5 {};
  ASSERT_TRUE(control->GetProductInfo(1, f1, f2, f3, f4, f5));
  // The fixed array receives the same 8 characters followed by a terminating zero.
  EXPECT_EQ(f2[7], 'a');
  EXPECT_EQ(f2[8], 0);
  EXPECT_EQ(f5[63], 'a');

  log.clear();
  control->EnableDevice(1, true);
  serial->replies[0x81] = refused();
  EXPECT_FALSE(control->EnableDevice(1, true));
  // SetProductInfo sends nothing and leaves the error set by the refused EnableDevice just before
  // it.
  EXPECT_FALSE(control->SetProductInfo(1, f1, f2, f3, f4, f5));
  EXPECT_EQ(error(), kErrRefused);  // unchanged
  EXPECT_EQ(calls(Op::command).size(), 2u);
  EXPECT_TRUE(calls(Op::write).empty());
}

TEST_F(Zx30ControlTest, BlocksFromVariantsAreIntegerArraysZeroFilled) {
  open(1);
  // A variant that is not an integer array is refused without a write.
  EXPECT_FALSE(control->SetBellTimeWithCommon(1, Variant(std::string("x"))));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_TRUE(calls(Op::write).empty());

  ASSERT_TRUE(control->SetBellTimeWithCommon(1, Variant(velmora::automation::Int32Array {0x04030201})));
  ASSERT_TRUE(control->SetLockCtrlTimeWithCommon(1, Variant(velmora::automation::Int32Array(30, -1))));
  const auto writes = calls(Op::write);
  ASSERT_EQ(writes.size(), 2u);
  // One integer, 0x04030201, becomes the little-endian bytes 1, 2, 3, 4, and the rest of the
  // 704-byte bell block is zero.
  std::vector<std::uint8_t> bells(704, 0);
  bells[0] = 1, bells[1] = 2, bells[2] = 3, bells[3] = 4;
  EXPECT_EQ(writes[0].data, bells);
  EXPECT_EQ(writes[0].blockSize, 704);  // one block even where the link's blocks are 256
  // Thirty integers of -1 are cut to the block's 19 integers, giving 76 bytes of 0xFF. Unlike the
  // bells, this block uses the link's block size of 256.
  EXPECT_EQ(writes[1].data, std::vector<std::uint8_t>(76, 0xFF));
  EXPECT_EQ(writes[1].blockSize, 256);

  std::vector<std::uint8_t> read(76, 0);
  read[75] = 0x80;
  serial->replies[0xC8] = accepted(0, read);
  Variant out;
  ASSERT_TRUE(control->GetLockCtrlTimeWithCommon(1, out));
  ASSERT_TRUE(out.holds<velmora::automation::Int32Array>());
  ASSERT_EQ(out.as<velmora::automation::Int32Array>().size(), 19u);
  // Byte 75 is the top byte of integer 18, read little-endian, so 0x80 there yields 0x80000000.
  EXPECT_EQ(out.as<velmora::automation::Int32Array>()[18], static_cast<std::int32_t>(0x80000000u));
  EXPECT_EQ(calls(Op::read).back().param, 76u);
}

TEST_F(Zx30ControlTest, AdjustmentBlockCarriesTheTenLowBytes) {
  open(2);
  // Values 1 and 6 take four little-endian bytes each; the other eight take only their low byte,
  // so 0x130 travels as 0x30.
  ASSERT_TRUE(control->SetAdjustInfo(1, 1, 3, 29, 2, 0x130, 1, 10, 25, 3, 0));
  const std::vector<std::uint8_t> expected {1, 0, 0, 0, 3, 29, 2, 0x30, 1, 0, 0, 0, 10, 25, 3, 0};
  EXPECT_EQ(calls(Op::write).back().data, expected);
  serial->replies[0xC6] = accepted(0, expected);
  std::array<std::int32_t, 10> v {};
  ASSERT_TRUE(control->GetAdjustInfo(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]));
  // Reading back gives 0x30, not the 0x130 that was written.
  EXPECT_EQ(v, (std::array<std::int32_t, 10> {1, 3, 29, 2, 0x30, 1, 10, 25, 3, 0}));
  EXPECT_EQ(calls(Op::read).back().param, 16u);
}

}  // namespace
}  // namespace zx30test
