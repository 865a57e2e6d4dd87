// Enrolment data: template scrambling, password/card blocks, store codes and
// the write/store passes of each link.
#include "automation/byte_packing.h"
#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

using velmora::automation::Int32Array;
using velmora::automation::packBytes;
using velmora::automation::unpackBytes;

// A 1836-byte template whose bytes follow i*7+3 modulo 256, so a byte left unscrambled, or
// scrambled at the wrong index, shows up.
std::vector<std::uint8_t> pattern() {
  std::vector<std::uint8_t> t(1836);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return t;
}

// The expected scrambling XORs each byte with the low 8 bits of its own index and with
// kTemplateMask, so index 256 gets the same XOR as index 0.
std::uint8_t scrambled(const std::vector<std::uint8_t>& t, std::size_t i) {
  return static_cast<std::uint8_t>(t[i] ^ (i & 0xFF) ^ kTemplateMask);
}

class EnrolmentTest : public ControlTest {
 protected:
  // Closes the serial link the fixture opened, then selects the network and opens it, which logs
  // in. The log is cleared so tests see only their own exchanges.
  void goNetwork() {
    control->CloseCommPort();
    control->SetIPAddress("127.0.0.9", 5005, 0);
    ASSERT_TRUE(control->OpenCommPort(kMachine));
    links->log.clear();
  }
  // Writes the pattern for enroll number 0x0102 with 4 as the second argument; packBytes turns the
  // bytes into the array argument.
  bool write(std::int32_t backup, std::int32_t privilege = 1, std::int32_t password = 0) {
    Variant data(packBytes(pattern()));
    return control->SetEnrollData(kMachine, 0x0102, 4, backup, privilege, data, password);
  }
};

// One write 0x98 and one store 0x92 are sent, both with the store code as param (1 for backup 1).
// Bytes 1 to 5 go in clear: privilege 1, the 4, backup 1, then 0x0102 low byte first. Indices 0,
// 6, 255, 256 and 1835 check the scrambling at the start, just past the clear run, at the index
// wrap and at the end.
TEST_F(EnrolmentTest, TemplateIsScrambledWithItsOwnerInClear) {
  ASSERT_TRUE(write(1));
  ASSERT_EQ(links->log.size(), 2u);
  const Call& w = links->log[0];
  EXPECT_EQ(w.code, 0x98);
  EXPECT_EQ(w.param, 1u);
  ASSERT_EQ(w.data.size(), 1836u);
  const auto t = pattern();
  for (std::size_t i : {std::size_t {0}, std::size_t {6}, std::size_t {255}, std::size_t {256}, std::size_t {1835}}) {
    EXPECT_EQ(w.data[i], scrambled(t, i)) << i;
  }
  EXPECT_EQ((std::vector<std::uint8_t>(w.data.begin() + 1, w.data.begin() + 6)),
            (std::vector<std::uint8_t> {1, 4, 1, 0x02, 0x01}));
  EXPECT_EQ(links->log[1].code, 0x92);
  EXPECT_EQ(links->log[1].param, 1u);

  // A privilege other than 0 or 1 leaves byte 1 scrambled.
  links->log.clear();
  ASSERT_TRUE(write(0, 5));
  EXPECT_EQ(links->log[0].data[1], scrambled(t, 1));
}

// The store code and backup byte 3 depend on the backup number and on the kind learnt through
// GetModel. With 0x0913, backups 21 and 22 both store as 20, with byte 3 set to 1 and 2. With
// 0x0731, backup 21 stores as 0 and backup 2 as 2. Backups 30, 31 and 11 send a 16-byte password
// block with store codes 10, 11 and 11 and byte 3 zero.
TEST_F(EnrolmentTest, StoreCodesByBackupNumberAndKind) {
  struct Case { std::uint16_t product; std::int32_t backup; std::uint32_t storeCode; std::uint8_t backupByte;
                std::size_t size; };
  const Case cases[] {{0x0913, 21, 20, 1, 1836}, {0x0731, 21, 0, 1, 1836}, {0x0913, 22, 20, 2, 1836},
                      {0x0731, 2, 2, 2, 1836},   {0x0913, 30, 10, 0, 16},  {0x0913, 31, 11, 0, 16},
                      {0x0913, 11, 11, 0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "backup " << c.backup << " product " << c.product);
    learnKind(c.product);
    ASSERT_TRUE(write(c.backup));
    ASSERT_EQ(links->log.size(), 2u);
    EXPECT_EQ(links->log[0].param, c.storeCode);
    EXPECT_EQ(links->log[1].param, c.storeCode);
    ASSERT_EQ(links->log[0].data.size(), c.size);
    EXPECT_EQ(links->log[0].data[3], c.backupByte);
  }
  // Each of these backup numbers is refused before anything is sent.
  for (std::int32_t bad : {3, 5, 12, 19, 23, 29, 32, -1}) {
    links->log.clear();
    EXPECT_FALSE(write(bad));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
    EXPECT_FALSE(links->sentAnything());
  }
}

// In the 16-byte password block, byte 1 is 1 for privilege 1 and 0 for privilege 7, and byte 2
// carries the 4. Bytes 4 and 5 hold the enroll number and bytes 8 to 11 the password, low byte
// first, so -1 becomes four 0xFF bytes.
TEST_F(EnrolmentTest, PasswordBlockLayout) {
  ASSERT_TRUE(write(10, 1, 0x11223344));
  EXPECT_EQ(links->log[0].data, (std::vector<std::uint8_t> {1, 1, 4, 0, 0x02, 0x01, 0, 0, 0x44, 0x33, 0x22, 0x11,
                                                            0, 0, 0, 0}));
  links->log.clear();
  ASSERT_TRUE(write(11, 7, -1));
  EXPECT_EQ(links->log[0].data, (std::vector<std::uint8_t> {1, 0, 4, 0, 0x02, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0, 0, 0, 0}));
}

// A template must be an Int32Array holding all 1836 bytes. An array of 458 elements gives only
// 1832 bytes and is refused, just like an empty, integer or text value, while 459 elements are
// accepted.
TEST_F(EnrolmentTest, TemplateArgumentMustBeAnArrayOfTheFullBlock) {
  std::vector<Variant> bad {Variant(), Variant(std::int32_t {5}), Variant(std::string("x")),
                            Variant(Int32Array(458, 1))};  // 1,832 bytes
  for (Variant& v : bad) {
    EXPECT_FALSE(control->SetEnrollData(kMachine, 1, 1, 0, 1, v, 0));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
  }
  EXPECT_FALSE(links->sentAnything());
  Variant exact(Int32Array(459, 0));
  EXPECT_TRUE(control->SetEnrollData(kMachine, 1, 1, 0, 1, exact, 0));
  // Passwords need no array.
  Variant none;
  EXPECT_TRUE(control->SetEnrollData(kMachine, 1, 1, 10, 1, none, 1234));
}

// On serial, a write and store pass is repeated, up to three passes, while the write is refused or
// the store is refused with 0. A store refused with any other value stops after one pass, and
// silence from either exchange gives kErrCommandFailed at once.
TEST_F(EnrolmentTest, SerialWriteAndStorePasses) {
  struct Case { const char* name; std::vector<Reply> writes, stores; bool ok; std::int32_t error;
                std::size_t writesSent; };
  const std::vector<Case> cases {
      {"store refused with 0 three times", {}, {refused(0), refused(0), refused(0)}, false, kErrRefused, 3},
      {"accepted on the third pass", {}, {refused(0), refused(0)}, true, kErrSuccess, 3},
      {"write refused, then stored", {refused(), refused()}, {}, true, kErrSuccess, 3},
      {"store refused with a value", {}, {refused(8)}, false, kErrRefused, 1},
      {"write fails", {silent()}, {}, false, kErrCommandFailed, 1},
      {"store fails", {}, {silent()}, false, kErrCommandFailed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    links->log.clear();
    // Both queues are replaced in each case, so replies left over from the previous case cannot
    // answer this one.
    links->serial.once[0x98] = {c.writes.begin(), c.writes.end()};
    links->serial.once[0x92] = {c.stores.begin(), c.stores.end()};
    EXPECT_EQ(write(0), c.ok);
    EXPECT_EQ(lastError(), c.error);
    EXPECT_EQ(links->withCode(0x98).size(), c.writesSent);
  }
}

// On the network the pass runs six times while the store is refused with 0, and the store waits
// 6000 ms. A store refused with 8 gives kErrStoreRefusedOverNetwork instead of kErrRefused.
TEST_F(EnrolmentTest, NetworkMakesSixPassesAndReportsStoreCode8) {
  goNetwork();
  links->network.replies[0x92] = refused(0);
  EXPECT_FALSE(write(0));
  EXPECT_EQ(lastError(), kErrRefused);
  EXPECT_EQ(links->withCode(0x98).size(), 6u);
  EXPECT_EQ(links->withCode(0x92).at(0).timeoutMs, 6000);

  links->network.replies[0x92] = refused(8);
  EXPECT_FALSE(write(0));
  EXPECT_EQ(lastError(), kErrStoreRefusedOverNetwork);
}

// The read param packs backup 2 in the top byte, 4 in bits 16 to 23 and the enroll number low,
// giving 0x02040102. The privilege comes from byte 1 in clear as a signed byte, so 0xFF gives -1,
// and the password is set to 0. Every index of the returned bytes is unscrambled, byte 1 included,
// so that byte comes back as 0xFF XOR 1 XOR kTemplateMask.
TEST_F(EnrolmentTest, ReadingATemplateGivesBackTheCallersBytes) {
  const auto t = pattern();
  std::vector<std::uint8_t> onLink(1836);
  for (std::size_t i = 0; i < onLink.size(); ++i) onLink[i] = scrambled(t, i);
  onLink[1] = 0xFF;  // privilege -1, in clear
  links->serial.replies[0x91] = accepted(0, onLink);
  std::int32_t privilege = 0, password = -1;
  Variant data;
  ASSERT_TRUE(control->GetEnrollData(kMachine, 0x0102, 4, 2, privilege, data, password));
  EXPECT_EQ(privilege, -1);
  EXPECT_EQ(password, 0);
  const Call& r = links->log.at(0);
  EXPECT_EQ(r.param, 0x02040102u);
  EXPECT_EQ(r.length, 1836u);
  EXPECT_EQ(r.timeoutMs, 21000);
  ASSERT_TRUE(data.holds<Int32Array>());
  EXPECT_EQ(data.as<Int32Array>().size(), 1836u);
  auto bytes = unpackBytes(data.as<Int32Array>(), 1836);
  EXPECT_EQ(bytes[0], t[0]);
  EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(0xFF ^ 1 ^ kTemplateMask));
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 6, bytes.end())),
            (std::vector<std::uint8_t>(t.begin() + 6, t.end())));
}

// A password read asks for 16 bytes. Bytes 8 to 11, read low byte first (0xD2 0x04 0 0), give
// 1234, and the data argument gets 1836 zero elements.
TEST_F(EnrolmentTest, ReadingAPasswordGivesPrivilegeAndValue) {
  links->serial.replies[0x91] = accepted(0, {1, 1, 4, 0, 2, 1, 0, 0, 0xD2, 0x04, 0, 0, 0, 0, 0, 0});
  std::int32_t privilege = 0, password = 0;
  Variant data;
  ASSERT_TRUE(control->GetEnrollData(kMachine, 0x0102, 4, 10, privilege, data, password));
  EXPECT_EQ(privilege, 1);
  EXPECT_EQ(password, 1234);
  EXPECT_EQ(links->log.at(0).length, 16u);
  EXPECT_EQ(data.as<Int32Array>(), Int32Array(1836, 0));
}

// Serial reads are repeated only while refused with 0, up to three reads. Any other refusal value
// stops at once, silence gives kErrReadFailed after one read, and a failed read leaves data empty.
TEST_F(EnrolmentTest, SerialReadsAskAgainOnlyWhileRefusedWithZero) {
  struct Case { std::vector<Reply> replies; bool ok; std::int32_t error; std::size_t reads; };
  const std::vector<Case> cases {{{refused(0), refused(0)}, true, kErrSuccess, 3},
                                 {{refused(0), refused(0), refused(0)}, false, kErrRefused, 3},
                                 {{refused(0), refused(3)}, false, kErrRefused, 2},
                                 {{silent()}, false, kErrReadFailed, 1}};
  std::int32_t privilege = -9, password = -9;
  for (const Case& c : cases) {
    links->log.clear();
    links->serial.once[0x91] = {c.replies.begin(), c.replies.end()};
    Variant data;
    EXPECT_EQ(control->GetEnrollData(kMachine, 1, 1, 0, privilege, data, password), c.ok);
    EXPECT_EQ(lastError(), c.error);
    EXPECT_EQ(links->withCode(0x91).size(), c.reads);
    EXPECT_EQ(data.isEmpty(), !c.ok);
  }
}

// The network makes one read even when refused with 0. It waits 9000 ms and uses the 1024 block
// size that followed the login.
TEST_F(EnrolmentTest, NetworkReadsOnce) {
  goNetwork();
  links->network.replies[0x91] = refused(0);
  std::int32_t privilege = 0, password = 0;
  Variant data;
  EXPECT_FALSE(control->GetEnrollData(kMachine, 1, 1, 0, privilege, data, password));
  EXPECT_EQ(lastError(), kErrRefused);
  ASSERT_EQ(links->withCode(0x91).size(), 1u);
  EXPECT_EQ(links->withCode(0x91)[0].timeoutMs, 9000);
  EXPECT_EQ(links->withCode(0x91)[0].blockSize, 1024);
}

}  // namespace
}  // namespace zx47test
