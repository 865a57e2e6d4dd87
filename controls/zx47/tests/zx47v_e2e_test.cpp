// The ZX47V control against simulated fingerprint terminals, the way an
// installation uses it: libzx47ocx.so registered with velreg, the control
// created by ProgID, its links libzxnet.so and libzxser.so beside it. The
// terminals listen on pseudo-terminal lines (ports.ini) and on 127.0.19.N.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/byte_packing.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "controls/zx47/zx47v.h"
#include "sim/fingerprint/fingerprint_test_home.h"

namespace {

using namespace velmora::automation;
namespace zx = velmora::controls::zx47;
namespace fp = velsim::fingerprint;

// Command bytes as they appear in the simulator's packet log.
constexpr std::uint8_t kStoreEnrolment = 0x92;
constexpr std::uint8_t kWriteEnrolment = 0x98;
constexpr std::uint8_t kReadAllGeneral = 0xA4;
constexpr std::uint8_t kWriteSetting = 0xB1;
constexpr std::uint8_t kWriteBells = 0xC6;
constexpr std::uint8_t kWriteName = 0xC8;
constexpr std::uint8_t kWriteCompany = 0xCA;
// The block value of packets that are not part of a block transfer; blockLengths skips them.
constexpr std::uint16_t kPlain = 0xFFFF;
// Byte size of one template enrolment.
constexpr std::size_t kTemplateSize = 1836;

std::vector<fp::Packet> packetsOf(const fp::PacketLog& log, std::uint8_t command) {
  std::vector<fp::Packet> out;
  for (const fp::Packet& p : log.packets()) {
    // Wake-up packets are left out so that counts and indexes see only real commands.
    if (!p.wake_up && p.command == command) out.push_back(p);
  }
  return out;
}

std::vector<std::uint8_t> patternBytes(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  // Byte i is (i * 13 + seed) mod 256. Seed 5 gives 5, 18, 31, and so on, so different seeds
  // produce different images.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return bytes;
}

std::vector<std::uint8_t> bytesOf(const Variant& v, std::size_t size) {
  // A non-array result gives an empty vector, which then fails the size checks. The array must
  // hold one element per byte.
  if (!v.holds<Int32Array>()) return {};
  EXPECT_EQ(v.as<Int32Array>().size(), size);
  return unpackBytes(v.as<Int32Array>(), size);
}

// How many descriptors this process holds on `path` (the simulator keeps
// one on its own line).
std::size_t descriptorsOn(const std::string& path) {
  // Canonical form, so that the line path compares equal to the resolved /proc/self/fd link
  // targets.
  const auto target = std::filesystem::canonical(path);
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // Entries whose link cannot be read are skipped rather than thrown.
    const auto to = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && to == target) ++count;
  }
  return count;
}

// Each test registers the library into a fresh store and creates its control by ProgID. `home`
// owns the simulated lines and endpoints.
class Zx47vE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // velreg reports success as 0; later steps need the class registered.
    ASSERT_EQ(runVelreg(store, ZX47OCX_PATH), 0);
    control = newControl();
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the terminals in `home` are still alive when the
    // control releases its link.
    if (control) control->CloseCommPort();
  }

  std::shared_ptr<zx::DZX47V> newControl() {
    // An unregistered ProgID yields no class id, so newControl returns nullptr and SetUp fails.
    const auto classId = resolveClassText(store.store().read(), zx::kZx47vProgId);
    if (!classId) return nullptr;
    return createObjectAs<zx::DZX47V>(store.store(), *classId);
  }
  std::int32_t lastError() {
    std::int32_t error = -1;
    control->GetLastError(error);
    return error;
  }
  bool openNetwork(const std::string& address, std::int32_t password = 0) {
    // The password goes out in the login packet, whose parameter the tests read back.
    control->SetIPAddress(address, fp::kDefaultPort, password);
    return control->OpenCommPort(1);
  }
  bool openSerial(std::int32_t com) {
    // Sets which pseudo-terminal line the next OpenCommPort uses.
    control->setCommPort(com);
    return control->OpenCommPort(1);
  }

  TempStore store;
  fp::FingerprintTestHome home;
  std::shared_ptr<zx::DZX47V> control;
};

// ---- login and block size ----

std::vector<std::uint16_t> blockLengths(const fp::PacketLog& log, std::uint8_t command) {
  std::vector<std::uint16_t> lengths;
  for (const auto& p : packetsOf(log, command)) {
    // Keeps only packets that belong to a block transfer.
    if (p.block != kPlain) lengths.push_back(p.length);
  }
  return lengths;
}

TEST_F(Zx47vE2e, NetworkLoginThenBothLinksReadIn1024ByteBlocks) {
  auto& lan = home.add_endpoint("127.0.19.1", fp::make_zx47v(1));
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  lan.device().fill(100, 0);  // 1,600 bytes of general records
  com1.device(1).fill(100, 0);
  ASSERT_TRUE(openSerial(1));
  ASSERT_TRUE(control->ReadAllGLogData(1));
  // Before any network login the serial link uses 256-byte blocks: 6 × 256 = 1536, plus 64, makes
  // 1600.
  EXPECT_EQ(blockLengths(com1.packets(), kReadAllGeneral),
            (std::vector<std::uint16_t>{256, 256, 256, 256, 256, 256, 64}));
  control->CloseCommPort();
  // Cleared so that the serial read below is the only one counted.
  com1.packets().clear();

  ASSERT_TRUE(openNetwork("127.0.19.1"));
  ASSERT_TRUE(control->ReadAllGLogData(1));

  const auto packets = lan.packets().packets();
  ASSERT_FALSE(packets.empty());
  // The first network packet is the login (0x80), with the default password 0 as its parameter.
  EXPECT_EQ(packets.front().command, 0x80);
  EXPECT_EQ(packets.front().param, 0u);
  // After login the read uses 1024-byte blocks: 1024 + 576 = 1600.
  EXPECT_EQ(blockLengths(lan.packets(), kReadAllGeneral), (std::vector<std::uint16_t>{1024, 576}));

  // The larger blocks stay once the network link is closed.
  control->CloseCommPort();
  ASSERT_TRUE(openSerial(1));
  ASSERT_TRUE(control->ReadAllGLogData(1));
  EXPECT_EQ(blockLengths(com1.packets(), kReadAllGeneral), (std::vector<std::uint16_t>{1024, 576}));
}

TEST_F(Zx47vE2e, WrongPasswordFailsAndTheConnectionIsClosed) {
  auto& lan = home.add_endpoint("127.0.19.2", fp::make_zx47v(1));
  lan.device().modify([](fp::DeviceState& s) { s.login_password = 4321; });

  // The login is refused, so OpenCommPort fails with kErrLinkNotOpen after sending only the login
  // packet.
  EXPECT_FALSE(openNetwork("127.0.19.2", 1234));
  EXPECT_EQ(lastError(), zx::kErrLinkNotOpen);
  ASSERT_EQ(lan.packets().size(), 1u);
  EXPECT_EQ(lan.packets().packets()[0].param, 1234u);
  // With no open link, EnableDevice fails and the packet count stays at 1.
  EXPECT_FALSE(control->EnableDevice(1, true));
  EXPECT_EQ(lan.packets().size(), 1u);

  // The terminal serves one connection at a time: the next login is
  // answered only because the refused connection was closed.
  EXPECT_TRUE(openNetwork("127.0.19.2", 4321));
  EXPECT_EQ(lan.connections_accepted(), 2u);
}

// ---- records ----

TEST_F(Zx47vE2e, NewGeneralRecordsOfOneTerminalAreHandedOutMarkedAndStillReadByAll) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1), fp::make_zx47v(2)});
  auto& t1 = com1.device(1);
  auto& t2 = com1.device(2);
  t1.add_general({1, 1, 1, 1, 999, {2026, 1, 2, 3, 4}});
  t2.add_general({1, 1, 2, 1, 7, {2024, 1, 1, 8, 0}});
  // general_read = 1 marks the first record as already read.
  t2.modify([](fp::DeviceState& s) { s.general_read = 1; });
  const std::vector<fp::GeneralRecord> fresh {{1, 3, 2, 4, 501, {2026, 12, 13, 9, 15}},
                                              {2, 2, 2, 9, 65000, {2025, 2, 28, 23, 59}}};
  for (const auto& r : fresh) t2.add_general(r);
  ASSERT_TRUE(openSerial(1));

  struct G { std::int32_t t, enroll, em, verify, y, mo, d, h, mi; };
  const auto expectRecord = [](const G& g, const fp::GeneralRecord& r) {
    EXPECT_EQ(g.t, r.terminal);
    EXPECT_EQ(g.enroll, r.enrol_number);
    EXPECT_EQ(g.em, r.enrol_machine);
    EXPECT_EQ(g.verify, r.verify_mode);
    EXPECT_EQ((std::vector<int>{g.y, g.mo, g.d, g.h, g.mi}),
              (std::vector<int>{r.time.year, r.time.month, r.time.day, r.time.hour, r.time.minute}));
  };
  G g {};
  ASSERT_TRUE(control->ReadGeneralLogData(2));
  for (const auto& r : fresh) {
    // Only the two unread records are returned, in order.
    ASSERT_TRUE(control->GetGeneralLogData(2, g.t, g.enroll, g.em, g.verify, g.y, g.mo, g.d, g.h, g.mi));
    expectRecord(g, r);
  }
  // Once the new records are used up, the next call fails with kErrNoRecords.
  EXPECT_FALSE(control->GetGeneralLogData(2, g.t, g.enroll, g.em, g.verify, g.y, g.mo, g.d, g.h, g.mi));
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
  // The read mark moves past both handed-out records to 3; terminal 1 on the same line keeps 0.
  EXPECT_EQ(t2.snapshot().general_read, 3u);
  EXPECT_EQ(t1.snapshot().general_read, 0u);

  ASSERT_TRUE(control->ReadAllGLogData(2));
  std::vector<std::int32_t> numbers;
  while (control->GetAllGLogData(2, g.t, g.enroll, g.em, g.verify, g.y, g.mo, g.d, g.h, g.mi)) {
    numbers.push_back(g.enroll);
  }
  // ReadAllGLogData ignores the read mark, so the earlier record 7 comes back too.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{7, 501, 65000}));
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
}

TEST_F(Zx47vE2e, UserListCacheIsNotReadAsLogRecords) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  com1.device(1).fill(5, 3);
  ASSERT_TRUE(openSerial(1));
  ASSERT_TRUE(control->ReadAllUserID(1));
  std::int32_t u[5] {};
  ASSERT_TRUE(control->GetAllUserID(1, u[0], u[1], u[2], u[3], u[4]));
  std::int32_t g[9] {};
  // A user ID read fills no general log records, so GetGeneralLogData has nothing to hand out.
  EXPECT_FALSE(control->GetGeneralLogData(1, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8]));
  EXPECT_EQ(lastError(), zx::kErrNoRecords);
}

TEST_F(Zx47vE2e, CountBeyondA32BitTransferIsRefusedBeforeAnyBlock) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  auto& t = com1.device(1);
  t.fill(5, 0);
  // 0x10000000 records of 16 bytes are 2^32 bytes, one more than a 32-bit size can hold.
  t.faults().count_above = 0x10000000;  // 16 bytes each: 4 GiB
  ASSERT_TRUE(openSerial(1));
  EXPECT_FALSE(control->ReadAllGLogData(1));
  EXPECT_EQ(lastError(), zx::kErrNoMemory);
  // The count is refused with kErrNoMemory before any block is requested.
  EXPECT_TRUE(packetsOf(com1.packets(), kReadAllGeneral).empty());
}

// ---- enrolments ----

TEST_F(Zx47vE2e, TemplatesPasswordAndCardGoScrambledAndComeBackAsWritten) {
  // Product code 0x0913 maps to kind 202, which GetModel must report before enrolments are
  // written.
  auto& lan = home.add_endpoint("127.0.19.3", fp::make_zx47v(1, 0x0913));
  ASSERT_TRUE(openNetwork("127.0.19.3"));
  std::int32_t kind = 0, version = 0;
  ASSERT_TRUE(control->GetModel(1, kind, version));
  ASSERT_EQ(kind, zx::kDeviceKind202);

  struct Case { std::int32_t number, backup, privilege, value; unsigned seed; };
  // Backups 0 and 2 carry template blocks; backups 10 and 11 carry a single value.
  const Case cases[] {{1001, 0, 1, 0, 5}, {1002, 2, 0, 0, 77}, {1003, 10, 0, 4567, 0}, {1004, 11, 1, 0xC0FFEE, 0}};
  for (const Case& c : cases) {
    Variant data = packBytes(patternBytes(kTemplateSize, c.seed));
    ASSERT_TRUE(control->SetEnrollData(1, c.number, 1, c.backup, c.privilege, data, c.value)) << c.number;
  }

  const auto state = lan.device().snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const fp::EnrolmentKey key {static_cast<std::uint16_t>(c.number), 1, static_cast<std::uint8_t>(c.backup)};
    ASSERT_EQ(state.enrolments.count(key), 1u);
    const fp::Enrolment& kept = state.enrolments.at(key);
    std::int32_t privilege = -1, value = -1;
    Variant read;
    ASSERT_TRUE(control->GetEnrollData(1, c.number, 1, c.backup, privilege, read, value));
    EXPECT_EQ(privilege, c.privilege);
    // Value backups are checked by their stored value and the value read back, not by a block.
    if (c.backup >= 10) {
      EXPECT_EQ(kept.value(), static_cast<std::uint32_t>(c.value));
      EXPECT_EQ(value, c.value);
      continue;
    }
    const auto host = patternBytes(kTemplateSize, c.seed);
    ASSERT_EQ(kept.block.size(), kTemplateSize);
    // Bytes 1 to 5 arrive unscrambled: privilege, 1, backup, then the number low byte first (1001
    // gives 0xE9, 0x03).
    const std::vector<std::uint8_t> clear {kept.block.begin() + 1, kept.block.begin() + 6};
    EXPECT_EQ(clear, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.privilege), 1,
                                               static_cast<std::uint8_t>(c.backup),
                                               static_cast<std::uint8_t>(c.number & 0xFF),
                                               static_cast<std::uint8_t>(c.number >> 8)}));
    const auto back = bytesOf(read, kTemplateSize);
    ASSERT_EQ(back.size(), kTemplateSize);
    for (std::size_t i = 0; i < kTemplateSize; ++i) {
      // The mask depends on the byte position: byte 300 uses (300 & 0xFF) = 44, XORed with
      // kTemplateMask.
      const auto mask = static_cast<std::uint8_t>((i & 0xFF) ^ zx::kTemplateMask);
      if (i < 1 || i > 5) {
        // Every other byte is stored scrambled and read back as the host wrote it.
        ASSERT_EQ(kept.block[i], host[i] ^ mask) << i;
        ASSERT_EQ(back[i], host[i]) << i;
      } else {
        // Bytes 1-5 travel in clear and are unscrambled like the rest.
        ASSERT_EQ(back[i], kept.block[i] ^ mask) << i;
      }
    }
  }
}

TEST_F(Zx47vE2e, Backup21StoresWithTheCodeOfTheTerminalKind) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1, 0x0913), fp::make_zx47v(2, 0x0731)});
  ASSERT_TRUE(openSerial(1));
  struct Case { std::int32_t machine, kind; std::uint32_t code; };
  // GetModel comes first in each case so the control knows the terminal kind. Backup 21 is then
  // sent with code 20 on kind 202 and 0 on kind 101, in the writes and the store.
  for (const Case c : {Case {1, zx::kDeviceKind202, 20}, Case {2, zx::kDeviceKind101, 0}}) {
    SCOPED_TRACE(c.kind);
    com1.packets().clear();
    std::int32_t kind = 0, version = 0;
    ASSERT_TRUE(control->GetModel(c.machine, kind, version));
    ASSERT_EQ(kind, c.kind);
    Variant data = packBytes(patternBytes(kTemplateSize, 3));
    EXPECT_TRUE(control->SetEnrollData(c.machine, 2001, 1, 21, 0, data, 0));
    const auto writes = packetsOf(com1.packets(), kWriteEnrolment);
    const auto stores = packetsOf(com1.packets(), kStoreEnrolment);
    ASSERT_FALSE(writes.empty());
    // Exactly one store packet follows the block writes.
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(writes[0].param, c.code);
    EXPECT_EQ(stores[0].param, c.code);
  }
}

TEST_F(Zx47vE2e, StoreRefusedWith8OverTheNetworkGivesError8) {
  auto& lan = home.add_endpoint("127.0.19.4", fp::make_zx47v(1));
  ASSERT_TRUE(openNetwork("127.0.19.4"));
  // The terminal refuses every store command with 8.
  lan.device().faults().refusal.arm(8, fp::kAlways, kStoreEnrolment);
  Variant none;
  // Backup 10 needs no data, only the value 1234.
  EXPECT_FALSE(control->SetEnrollData(1, 3001, 1, 10, 0, none, 1234));
  // Refusal 8 on a network link is reported as kErrStoreRefusedOverNetwork, and nothing is stored.
  EXPECT_EQ(lastError(), zx::kErrStoreRefusedOverNetwork);
  EXPECT_TRUE(lan.device().snapshot().enrolments.empty());
}

// ---- settings, bells, door, clock, model ----

TEST_F(Zx47vE2e, SettingWritesInRangeAreStoredAndOthersRefusedUnsent) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  ASSERT_TRUE(openSerial(1));
  struct Case { std::int32_t index, value; bool sent; std::uint16_t stored; };
  // These are the unit ranges checked against a real exchange. {5, 9} is stored as 1; rejected
  // values send no 0xB1 packet.
  const Case cases[] {{1, 1, true, 1},      {1, 10, true, 10},     {1, 0, false, 0},   {1, 11, false, 0},
                      {3, 2, true, 2},      {3, 3, false, 0},      {6, 1500, true, 1500}, {6, 1501, false, 0},
                      {9, 3, true, 3},      {9, 7, true, 7},       {9, 2, false, 0},   {9, 8, false, 0},
                      {5, 9, true, 1},      {10, 2, false, 0},     {0, 1, false, 0},   {11, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.index << " = " << c.value);
    com1.packets().clear();
    EXPECT_EQ(control->SetDeviceInfo(1, c.index, c.value), c.sent);
    EXPECT_EQ(packetsOf(com1.packets(), kWriteSetting).size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(com1.device(1).snapshot().settings[c.index], c.stored);
    } else {
      EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
    }
  }
}

TEST_F(Zx47vE2e, SettingAnswersOutOfRangeAreRefused) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  ASSERT_TRUE(openSerial(1));
  struct Case { std::int32_t index; std::uint16_t kept; bool accepted; std::int32_t answer; };
  const Case cases[] {{1, 10, true, 10},  {1, 11, false, 0}, {3, 3, false, 0},   {6, 1500, true, 1500},
                      {6, 1501, false, 0}, {9, 7, true, 7},  {9, 8, false, 0},   {5, 9, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.index << " kept " << c.kept);
    // The stored value is planted directly on the terminal, so the answer to GetDeviceInfo is out
    // of range.
    com1.device(1).modify([&](fp::DeviceState& s) { s.settings[c.index] = c.kept; });
    std::int32_t value = -1;
    EXPECT_EQ(control->GetDeviceInfo(1, c.index, value), c.accepted);
    // A refused answer leaves the output at -1 and sets kErrRefused.
    EXPECT_EQ(value, c.accepted ? c.answer : -1);
    if (!c.accepted) {
      EXPECT_EQ(lastError(), zx::kErrRefused);
    }
  }
}

TEST_F(Zx47vE2e, BellsDoorAndClockReachTheTerminal) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  auto& t = com1.device(1);
  ASSERT_TRUE(openSerial(1));

  std::array<std::int32_t, 6> bells {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314, 0x15161718};
  EXPECT_FALSE(control->SetBellTime(1, 16, bells));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  // Count 16 is rejected before anything is sent, not even a wake-up.
  EXPECT_EQ(com1.packets().size(), 0u);
  ASSERT_TRUE(control->SetBellTime(1, 3, bells));
  EXPECT_EQ(packetsOf(com1.packets(), kWriteBells).size(), 1u);
  // The bell count is kept as setting 15 on the terminal.
  EXPECT_EQ(t.snapshot().settings[15], 3);
  std::int32_t count = -1;
  std::array<std::int32_t, 6> back {};
  ASSERT_TRUE(control->GetBellTime(1, count, back));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(back, bells);

  ASSERT_TRUE(control->SetDoorStatus(1, 2));
  EXPECT_EQ(t.snapshot().door, 2u);
  std::int32_t door = -1;
  ASSERT_TRUE(control->GetDoorStatus(1, door));
  EXPECT_EQ(door, 2);

  // Shifts the terminal's clock 75 hours back, so the check below passes only if SetDeviceTime
  // really set it.
  t.modify([](fp::DeviceState& s) { s.clock_offset = std::chrono::hours(-75); });
  ASSERT_TRUE(control->SetDeviceTime(1));
  const auto kept = t.clock_now();
  std::tm tm {};
  tm.tm_year = kept.year - 1900;
  tm.tm_mon = kept.month - 1;
  tm.tm_mday = kept.day;
  tm.tm_hour = kept.hour;
  tm.tm_min = kept.minute;
  tm.tm_sec = kept.second;
  // -1 lets mktime work out daylight saving time itself.
  tm.tm_isdst = -1;
  // The terminal's clock must be within two minutes of the host clock.
  EXPECT_LT(std::abs(std::difftime(std::mktime(&tm), std::time(nullptr))), 120.0);
  std::int32_t y, mo, d, h, mi, wd;
  ASSERT_TRUE(control->GetDeviceTime(1, y, mo, d, h, mi, wd));
  EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, wd}),
            (std::vector<int>{kept.year, kept.month, kept.day, kept.hour, kept.minute, kept.weekday}));
}

TEST_F(Zx47vE2e, ModelOfEachProductCode) {
  struct Case { std::uint16_t code; std::int32_t kind; };
  // 0x0777 is not mapped, so GetModel fails and both outputs keep -1. Known codes report the
  // simulator's version 0x0100.
  const Case cases[] {{0x0731, 101}, {0x0742, 102}, {0x0915, 201}, {0x0913, 202}, {0x0777, -1}};
  std::vector<std::shared_ptr<fp::FingerprintDevice>> devices;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    devices.push_back(fp::make_zx47v(static_cast<std::uint8_t>(i + 1), cases[i].code));
  }
  home.add_line(1, devices);
  ASSERT_TRUE(openSerial(1));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    std::int32_t kind = -1, version = -1;
    EXPECT_EQ(control->GetModel(static_cast<std::int32_t>(i + 1), kind, version), cases[i].kind > 0);
    EXPECT_EQ(kind, cases[i].kind);
    EXPECT_EQ(version, cases[i].kind > 0 ? 0x0100 : -1);
  }
}

TEST_F(Zx47vE2e, UnterminatedProductTextsStopAtTheirFields) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  com1.device(1).modify([](fp::DeviceState& s) {
    s.product_text = "ZX47V-0913";
    s.serial_text = "SN47000001";
    s.product_unterminated = true;
  });
  ASSERT_TRUE(openSerial(1));
  std::string code, serial;
  ASSERT_TRUE(control->GetProductCode(1, code));
  ASSERT_TRUE(control->GetSerialNumber(1, serial));
  // With no terminator, the code fills its whole 32-byte field and the serial its 161 bytes. Only
  // the first 10 characters are the planted text.
  EXPECT_EQ(code.size(), 32u);
  EXPECT_EQ(code.substr(0, 10), "ZX47V-0913");
  EXPECT_EQ(serial.size(), 161u);
  EXPECT_EQ(serial.substr(0, 10), "SN47000001");
}

// ---- names and company ----

TEST_F(Zx47vE2e, NameBlocksGoWholeAndReadBackAsImages) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1, 0x0731), fp::make_zx47v(2, 0x0913)});
  ASSERT_TRUE(openSerial(1));
  struct Case { std::int32_t machine; std::uint16_t block; std::size_t image; };
  // Kind 101 writes a 220-byte block for a 216-byte image, and kind 202 writes 174 for 170, so
  // each block is 4 bytes longer than its image.
  for (const Case c : {Case {1, 220, 216}, Case {2, 174, 170}}) {
    SCOPED_TRACE(c.block);
    com1.packets().clear();
    std::int32_t kind = 0, version = 0;
    ASSERT_TRUE(control->GetModel(c.machine, kind, version));
    const auto image = patternBytes(c.image, c.machine);
    Variant name = packBytes(image);
    // The kind reported by GetModel goes as the first argument.
    ASSERT_TRUE(control->SetUserName(kind, c.machine, 77, 1, name));
    const auto writes = packetsOf(com1.packets(), kWriteName);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].length, c.block);
    EXPECT_EQ(writes[0].data.size(), c.block);
    Variant back;
    ASSERT_TRUE(control->GetUserName(kind, c.machine, 77, 1, back));
    // Reading back returns the image alone, without the extra block bytes.
    EXPECT_EQ(bytesOf(back, c.image), image);
  }
}

TEST_F(Zx47vE2e, CompanyKind0SendsAZeroBlock) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  // The terminal starts with 273 bytes of 0x41, so a zero block can only come from the write.
  com1.device(1).modify([](fp::DeviceState& s) { s.company.assign(273, 0x41); });
  ASSERT_TRUE(openSerial(1));
  Variant ignored = packBytes(patternBytes(272, 1));
  ASSERT_TRUE(control->SetCompanyName(1, 0, ignored));
  const auto writes = packetsOf(com1.packets(), kWriteCompany);
  ASSERT_EQ(writes.size(), 1u);
  // Kind 0 sends 273 zero bytes whatever the Variant holds.
  EXPECT_EQ(writes[0].data, velsim::Bytes(273, 0));
  EXPECT_EQ(com1.device(1).snapshot().company, velsim::Bytes(273, 0));
}

// ---- links ----

TEST_F(Zx47vE2e, SerialControlSwitchedToNetworkClosesItsSerialLine) {
  auto& com1 = home.add_line(1, {fp::make_zx47v(1)});
  auto& lan = home.add_endpoint("127.0.19.9", fp::make_zx47v(1));
  // The simulator's own descriptors on the line; everything above this count belongs to the
  // control.
  const std::size_t simulatorOnly = descriptorsOn(com1.path());
  ASSERT_TRUE(openSerial(1));
  ASSERT_EQ(descriptorsOn(com1.path()), simulatorOnly + 1);
  ASSERT_TRUE(control->SetIPAddress("127.0.19.9", fp::kDefaultPort, 0));
  // Closing after switching the address to the network still releases the serial line's
  // descriptor.
  control->CloseCommPort();
  EXPECT_EQ(descriptorsOn(com1.path()), simulatorOnly);

  ASSERT_TRUE(openSerial(1));
  std::int32_t y, mo, d, h, mi, wd;
  EXPECT_TRUE(control->GetDeviceTime(1, y, mo, d, h, mi, wd));
  // Reopening with a serial port uses the line again, and the network endpoint is never contacted.
  EXPECT_EQ(lan.connections_accepted(), 0u);
  EXPECT_EQ(lan.packets().size(), 0u);
}

}  // namespace
