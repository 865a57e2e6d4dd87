// The network transport end to end: its exports against a simulated
// fingerprint terminal on a 127.0.18.N address, judged by what the terminal
// logged and stored.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sim/fingerprint/fingerprint_test_home.h"
#include "zxnet/zxnet.h"

namespace {

using namespace std::chrono_literals;
using velsim::Bytes;
using velsim::fingerprint::EnrolmentKey;
using velsim::fingerprint::FingerprintDevice;
using velsim::fingerprint::FingerprintEndpoint;
using velsim::fingerprint::FingerprintTestHome;
using velsim::fingerprint::make_zx47v;
using velsim::fingerprint::Packet;

constexpr std::uint8_t kMachine = 1;
constexpr std::uint16_t kProductCode = 0x0913;
// The model answer holds the product code in its high 16 bits and 0x0100 in its low ones, giving
// 0x09130100.
constexpr std::uint32_t kModelAnswer = (std::uint32_t{kProductCode} << 16) | 0x0100;
// The time-out passed to each call; the silent-terminal test shows it does not set the reply wait.
constexpr int kTimeOut = 1000;

constexpr std::uint8_t kGetModel = 0x79;
constexpr std::uint8_t kLogin = 0x80;
constexpr std::uint8_t kReadEnrolment = 0x91;
constexpr std::uint8_t kWriteEnrolment = 0x98;
constexpr std::uint8_t kReadSetting = 0xB0;
constexpr std::uint8_t kReadBells = 0xC5;
constexpr std::uint8_t kWriteBells = 0xC6;
// With 1024-byte blocks a template goes in two blocks, 1024 and 812 bytes.
constexpr std::size_t kTemplateSize = 1836;
constexpr std::size_t kBellsSize = 24;

// Byte i is seed + 13·i modulo 256, so seed 0x21 starts 0x21, 0x2E, 0x3B.
Bytes pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 13);
  return b;
}

// A logged-in connection to one terminal; each test names its own address
// so that tests may run side by side.
class FingerprintNet : public ::testing::Test {
 protected:
  // Adds a simulated ZX47V at the address, opens it on the default port and logs in. Each test
  // uses its own address so that endpoints do not collide.
  void connect(const std::string& address) {
    endpoint_ = &home_.add_endpoint(address, make_zx47v(kMachine, kProductCode));
    ASSERT_EQ(SocketOpen(address.c_str(), velsim::fingerprint::kDefaultPort), ZXNET_OK);
    std::uint16_t status = 9;
    ASSERT_EQ(SocketSendCommand(kMachine, kLogin, 0, &status, nullptr, kTimeOut), ZXNET_OK);
    ASSERT_EQ(status, ZXNET_ACCEPTED);
    // Clearing the log drops the login packet, so each test sees only the packets of its own
    // calls.
    endpoint_->packets().clear();
  }
  // Closing after each test leaves no connection current for the next one.
  void TearDown() override { SocketClose(); }

  FingerprintDevice& device() { return endpoint_->device(); }
  std::vector<Packet> packets() { return endpoint_->packets().packets(); }
  // A template stored under `key`, as the terminal keeps and sends it.
  Bytes storeTemplate(const EnrolmentKey& key) {
    // The stored block is what the simulator builds from the pattern and key. Reads are compared
    // with this block, not with the raw pattern.
    const Bytes block = velsim::fingerprint::template_block(pattern(kTemplateSize, 0x21), key, 0);
    device().put_enrolment(key, {block, 0, true});
    return block;
  }

  FingerprintTestHome home_;
  FingerprintEndpoint* endpoint_ = nullptr;
};

TEST_F(FingerprintNet, ReadOfAStoredTemplateGoesInTwoBlocksAndFillsTheBuffer) {
  connect("127.0.18.1");
  const EnrolmentKey key{7, kMachine, 0};
  const Bytes stored = storeTemplate(key);

  Bytes buf(kTemplateSize, 0xEE);
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  ASSERT_EQ(SocketReadData(buf.data(), kTemplateSize, kMachine, kReadEnrolment, param_of_key(key), &status, &value,
                           kTimeOut, 1024),
            ZXNET_OK);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  // The value answered for this read equals the template's size, 1836.
  EXPECT_EQ(value, kTemplateSize);
  EXPECT_EQ(buf, stored);

  const auto sent = packets();
  ASSERT_EQ(sent.size(), 2u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].command, kReadEnrolment);
    EXPECT_EQ(sent[i].param, param_of_key(key));
    EXPECT_EQ(sent[i].block, i);
  }
  EXPECT_EQ(sent[0].length, 1024u);
  EXPECT_EQ(sent[1].length, 812u);
}

// The one test that waits out the reply time-outs: a silent terminal gets the
// command three times, 8,000 ms apart, whatever time-out the caller passes;
// the call then fails and leaves its out-parameters alone.
TEST_F(FingerprintNet, SilentTerminalGetsThreeAttemptsThenFailure) {
  connect("127.0.18.5");
  // The terminal is armed to stay silent, and the test expects exactly three attempts.
  device().faults().silence.arm(3);
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  const auto start = std::chrono::steady_clock::now();
  // The caller passes 100 ms, yet the elapsed time must reach three reply waits. The caller's
  // time-out shortens none of them.
  EXPECT_EQ(SocketSendCommand(kMachine, kGetModel, 7, &status, &value, 100), ZXNET_FAILED);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(3 * ZXNET_REPLY_WAIT_MS));
  // The upper bound allows 2000 ms beyond the three waits for scheduling and connection work.
  EXPECT_LT(took, std::chrono::milliseconds(3 * ZXNET_REPLY_WAIT_MS + 2000));
  EXPECT_EQ(status, 9);
  EXPECT_EQ(value, 9u);
  const auto sent = packets();
  ASSERT_EQ(sent.size(), 3u);
  for (const Packet& p : sent) {
    EXPECT_EQ(p.command, kGetModel);
    EXPECT_EQ(p.param, 7u);
    // 0xFFFF is kPlainCommandIndex, the block index of a plain command.
    EXPECT_EQ(p.block, 0xFFFF);
  }
}

TEST_F(FingerprintNet, WriteRefusedAtBlockTwoAnswersTheRefusalAndSendsNoMore) {
  connect("127.0.18.2");
  const Bytes block = velsim::fingerprint::template_block(pattern(kTemplateSize, 0x45), {9, kMachine, 0}, 0);
  // The terminal is armed to refuse this write at its third block (index 2), answering 0x1234.
  device().faults().refusal.arm(0x1234, 1, kWriteEnrolment, 2);

  std::uint16_t status = 9;
  std::uint32_t value = 9;
  // 400-byte blocks: four full ones and 236 bytes.
  ASSERT_EQ(SocketWriteData(block.data(), kTemplateSize, kMachine, kWriteEnrolment, 0, &status, &value, kTimeOut, 400),
            ZXNET_OK);
  EXPECT_EQ(status, ZXNET_REFUSED);
  EXPECT_EQ(value, 0x1234u);

  // Waiting 300 ms with no fourth packet arriving shows that blocks 3 and 4 were never sent.
  EXPECT_FALSE(endpoint_->packets().wait_for_size(4, 300ms));
  const auto sent = packets();
  ASSERT_EQ(sent.size(), 3u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].block, i);
    // Block i carries bytes 400·i up to 400·(i+1), so block 2 is bytes 800 to 1199.
    EXPECT_EQ(sent[i].data, Bytes(block.begin() + 400 * i, block.begin() + 400 * (i + 1)));
  }
  // After the refusal the device holds no half-written enrolment.
  EXPECT_FALSE(device().snapshot().pending.has_value());
}

// Calls the transport must refuse before writing anything: each answers
// ZXNET_FAILED and the terminal receives nothing.
TEST_F(FingerprintNet, RefusedCallsSendNothing) {
  connect("127.0.18.3");
  // Counting received bytes after login lets the final check catch any byte sent, even one that
  // makes up no packet.
  const std::size_t receivedBefore = endpoint_->received().bytes().size();
  const EnrolmentKey key{3, kMachine, 0};
  storeTemplate(key);
  const std::uint32_t param = param_of_key(key);
  // The 20000-byte buffer is larger than any call here would use, so each refusal comes from the
  // size argument rather than the buffer.
  Bytes buf(20000);
  std::uint16_t status = 9;
  std::uint32_t value = 9;

  const auto readIn = [&](int32_t blockSize) {
    return SocketReadData(buf.data(), kTemplateSize, kMachine, kReadEnrolment, param, &status, &value, kTimeOut,
                          blockSize);
  };
  const auto writeIn = [&](int32_t blockSize) {
    return SocketWriteData(buf.data(), kBellsSize, kMachine, kWriteBells, 0, &status, &value, kTimeOut, blockSize);
  };

  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  // 0 and −1 are no block sizes. 10000 exceeds both 9993 (10005 − 12, a read block) and 9987
  // (10005 − 18, a write block). An on-line read of 20000 is larger than the packet buffer.
  const Case badSizes[] = {
      {"read, block 0", [&] { return readIn(0); }},
      {"read, block -1", [&] { return readIn(-1); }},
      {"read, block 10000", [&] { return readIn(10000); }},
      {"write, block 0", [&] { return writeIn(0); }},
      {"write, block -1", [&] { return writeIn(-1); }},
      {"write, block 10000", [&] { return writeIn(10000); }},
      {"on-line read of 20000",
       [&] { return SocketReadDataOnline(buf.data(), 20000, kMachine, &status, &value, kTimeOut); }},
  };
  for (const Case& c : badSizes) {
    EXPECT_EQ(c.call(), ZXNET_FAILED) << c.what;
  }

  // No connection current: every exchange fails, closing still answers 1.
  EXPECT_EQ(SocketClose(), ZXNET_OK);
  const Case unconnected[] = {
      {"command", [&] { return SocketSendCommand(kMachine, kGetModel, 0, &status, &value, kTimeOut); }},
      {"read", [&] { return readIn(1024); }},
      {"write", [&] { return writeIn(kBellsSize); }},
      {"wake-up", [&] { return SocketDevicePowerON(); }},
      {"on-line read", [&] { return SocketReadDataOnline(buf.data(), 10, kMachine, &status, &value, kTimeOut); }},
  };
  for (const Case& c : unconnected) {
    EXPECT_EQ(c.call(), ZXNET_FAILED) << c.what;
  }
  EXPECT_EQ(SocketClose(), ZXNET_OK);

  // No refused call touched status or value; they still hold their starting 9.
  EXPECT_EQ(status, 9u);
  EXPECT_EQ(value, 9u);
  EXPECT_FALSE(endpoint_->packets().wait_for_size(1, 300ms));
  EXPECT_EQ(endpoint_->received().bytes().size(), receivedBefore);
}

enum class Fault { Split, Stray, LateCopy, WrongHeader };
enum class Exchange { Command, Read, Write };

// The split, stray-bytes and late-copy faults are armed with kFaultGap, the wrong-header fault
// with 1.
void arm(FingerprintDevice& d, Fault fault) {
  auto& f = d.faults();
  switch (fault) {
    case Fault::Split: f.split_reply.arm(velsim::fingerprint::kFaultGap); break;
    case Fault::Stray: f.stray_bytes.arm(velsim::fingerprint::kFaultGap); break;
    case Fault::LateCopy: f.late_copy.arm(velsim::fingerprint::kFaultGap); break;
    case Fault::WrongHeader: f.wrong_header.arm(1); break;
  }
}

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::Split: return "split";
    case Fault::Stray: return "stray bytes";
    case Fault::LateCopy: return "late copy";
    case Fault::WrongHeader: return "wrong header";
  }
  return "?";
}

const char* nameOf(Exchange e) {
  switch (e) {
    case Exchange::Command: return "command";
    case Exchange::Read: return "read";
    case Exchange::Write: return "write";
  }
  return "?";
}

// Each reply fault hits one exchange (of one packet); what the terminal sends
// late or in excess must not be taken as the answer to any later exchange,
// each of which asks for something different.
TEST_F(FingerprintNet, EveryExchangeAfterAReplyFaultGetsItsOwnReply) {
  connect("127.0.18.4");
  const EnrolmentKey key{5, kMachine, 0};
  const Bytes stored = storeTemplate(key);
  const Bytes bells = pattern(kBellsSize, 0x60);
  // Setting known bells gives later bell reads a content to check against.
  device().modify([&](velsim::fingerprint::DeviceState& s) { s.bells = bells; });

  struct Case {
    Exchange exchange;
    Fault fault;
    int32_t expected;  // the faulted exchange's own result
  };
  // A command and a write block are tried again after a reply with a wrong
  // header; a read block is not.
  const Case cases[] = {
      {Exchange::Command, Fault::Split, ZXNET_OK},       {Exchange::Command, Fault::Stray, ZXNET_OK},
      {Exchange::Command, Fault::LateCopy, ZXNET_OK},    {Exchange::Command, Fault::WrongHeader, ZXNET_OK},
      {Exchange::Read, Fault::Split, ZXNET_OK},          {Exchange::Read, Fault::Stray, ZXNET_OK},
      {Exchange::Read, Fault::LateCopy, ZXNET_OK},       {Exchange::Read, Fault::WrongHeader, ZXNET_FAILED},
      {Exchange::Write, Fault::Split, ZXNET_OK},         {Exchange::Write, Fault::Stray, ZXNET_OK},
      {Exchange::Write, Fault::LateCopy, ZXNET_OK},      {Exchange::Write, Fault::WrongHeader, ZXNET_OK},
  };

  // The seed goes up with each case, so every write sends bells unlike the ones stored before. A
  // write that did not land would then show in the check after it.
  std::uint8_t seed = 0x70;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.exchange)) + " with " + nameOf(c.fault));
    std::uint16_t status = 9;
    std::uint32_t value = 9;
    const Bytes newBells = pattern(kBellsSize, ++seed);
    Bytes buf(kTemplateSize);
    arm(device(), c.fault);
    switch (c.exchange) {
      case Exchange::Command:
        EXPECT_EQ(SocketSendCommand(kMachine, kGetModel, 0, &status, &value, kTimeOut), c.expected);
        if (c.expected == ZXNET_OK) {
          EXPECT_EQ(value, kModelAnswer);
        }
        break;
      case Exchange::Read:
        EXPECT_EQ(SocketReadData(buf.data(), kTemplateSize, kMachine, kReadEnrolment, param_of_key(key), &status,
                                 &value, kTimeOut, kTemplateSize),
                  c.expected);
        if (c.expected == ZXNET_OK) {
          EXPECT_EQ(buf, stored);
        }
        break;
      case Exchange::Write:
        EXPECT_EQ(SocketWriteData(newBells.data(), kBellsSize, kMachine, kWriteBells, 0, &status, &value, kTimeOut,
                                  kBellsSize),
                  c.expected);
        // Every write case expects ZXNET_OK, so the new bells must be stored whatever the fault.
        EXPECT_EQ(device().snapshot().bells, newBells);
        break;
    }
    // The client's next call comes after the terminal's last piece has
    // arrived; it is still waiting, unread, when that call sends.
    std::this_thread::sleep_for(velsim::fingerprint::kFaultGap * 3);
    // The expected bells come from the device, not from newBells, because command and read cases
    // leave the stored bells unchanged.
    const Bytes expectedBells = device().snapshot().bells;

    // Each follow-up expects its own answer: setting 1 gives 10, the bell read gives 24 bytes, the
    // model query gives kModelAnswer and the enrolment read gives the stored template. A leftover
    // reply from the fault would show up as a wrong value or wrong bytes.
    ASSERT_EQ(SocketSendCommand(kMachine, kReadSetting, 1, &status, &value, kTimeOut), ZXNET_OK);
    EXPECT_EQ(status, ZXNET_ACCEPTED);
    EXPECT_EQ(value, 10u);
    Bytes readBells(kBellsSize);
    ASSERT_EQ(SocketReadData(readBells.data(), kBellsSize, kMachine, kReadBells, 0, &status, &value, kTimeOut,
                             kBellsSize),
              ZXNET_OK);
    EXPECT_EQ(value, kBellsSize);
    EXPECT_EQ(readBells, expectedBells);
    ASSERT_EQ(SocketSendCommand(kMachine, kGetModel, 0, &status, &value, kTimeOut), ZXNET_OK);
    EXPECT_EQ(value, kModelAnswer);
    Bytes readBack(kTemplateSize);
    // Reading in 1024-byte blocks makes this a two-packet exchange, unlike the faulted read's
    // single 1836-byte block.
    ASSERT_EQ(SocketReadData(readBack.data(), kTemplateSize, kMachine, kReadEnrolment, param_of_key(key), &status,
                             &value, kTimeOut, 1024),
              ZXNET_OK);
    EXPECT_EQ(readBack, stored);
  }
}

}  // namespace
