// ZX30P on-line reporting: punches pushed unprompted as 34-byte frames
// while it is on, never inside a reply; and the packet log that several
// endpoints share. Over a session in-process and over real transports.
#include <gtest/gtest.h>

#include <thread>

#include "posix_host.h"
#include "sim/fingerprint/fingerprint_test_home.h"
#include "zx30p_fixture.h"

namespace velsim::fingerprint {
namespace {

using namespace testing;
using namespace velsim::testing;

// Reply frame, data mark, 20-byte record, sum.
void expect_pushed(const Bytes& frame, std::uint8_t machine, std::uint32_t sequence, std::uint32_t number,
                   std::uint8_t verify, std::uint8_t inout) {
  // Layout: four header bytes ending in 0x02, the sequence at 4, the bytes 0 0 0x55 0xAA at 8-11,
  // the 20-byte record at 12-31, and a 16-bit sum at 32.
  ASSERT_EQ(frame.size(), 34u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0xAA, 0x55, machine, 0x02}));
  EXPECT_EQ(le32(frame, 4), sequence);
  EXPECT_EQ(Bytes(frame.begin() + 8, frame.begin() + 12), (Bytes{0, 0, 0x55, 0xAA}));
  const Bytes record(frame.begin() + 12, frame.begin() + 32);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], verify);
  EXPECT_EQ(record[2], inout);
  EXPECT_EQ(le32(record, 8), number);
  // The sum covers the 20 record bytes only, not the header.
  std::uint16_t sum = 0;
  for (auto b : record) sum = static_cast<std::uint16_t>(sum + b);
  EXPECT_EQ(le16(frame, 32), sum);
}

TEST(Zx30pPush, OnlyWhileOnlineAndInTheLongLayoutOnEveryKind) {
  // This is kind 1 at machine 4. Its stored records are 16 bytes, but pushes still use the 20-byte
  // record.
  Zx30pSession line({zx30p_terminal(1, 4)});
  auto& t = line.device();
  // The session has an unprompted interval, so it polls the device for pushes.
  ASSERT_TRUE(line.session().unprompted_interval().has_value());
  t.punch(5);
  EXPECT_TRUE(line.session().unprompted().empty()) << "off: kept as a record only";

  EXPECT_EQ(line.command(4, z::kOnlineStart, 0).ack, wire::kAccepted);
  const DateTime at{2025, 6, 30, 23, 59, 0, 1};
  t.set_clock(at);
  // Arguments are number, verify mode 3 and in/out 2. punch(8) uses the defaults, which
  // expect_pushed checks as verify 1 and in/out 0.
  t.punch(70000, 3, 2);
  t.punch(8);
  const auto pushed = line.session().unprompted().joined();
  ASSERT_EQ(pushed.size(), 68u);
  // Sequences 1 and 2 count pushes from the online start. The punch before the start took no
  // sequence number.
  expect_pushed(Bytes(pushed.begin(), pushed.begin() + 34), 4, 1, 70000, 3, 2);
  expect_pushed(Bytes(pushed.begin() + 34, pushed.end()), 4, 2, 8, 1, 0);
  // The time word is at record offset 16, which is frame offset 28. Year sits in bits 0-11, month
  // in 12-15, day in 16-20 and hour in 21-25: 2025 | 6<<12 | 30<<16 | 23<<21.
  const auto time = le32(pushed, 12 + 16);
  EXPECT_EQ(time & 0xFFF, 2025u);
  EXPECT_EQ(time >> 12 & 0xF, 6u);
  EXPECT_EQ(time >> 16 & 0x1F, 30u);
  EXPECT_EQ(time >> 21 & 0x1F, 23u);
  EXPECT_TRUE(line.session().unprompted().empty()) << "each pushed once";

  // Ending: what is queued stays an ordinary record, unpushed.
  t.punch(9);
  EXPECT_EQ(line.command(4, z::kOnlineEnd, 0).ack, wire::kAccepted);
  EXPECT_TRUE(line.session().unprompted().empty());
  // The four general records are the punches 5, 70000, 8 and 9.
  EXPECT_EQ(t.snapshot().general.size(), 4u);
  EXPECT_EQ(line.device().snapshot().general.back().number, 9u);
}

TEST(Zx30pPush, AReplyIsNeverCutByAPushOnASerialLine) {
  FingerprintTestHome home;
  auto& line = home.add_zx30p_line(1, {make_zx30p(1, 2), make_zx30p(2, 3)});
  const auto host = open_serial_like_host(line.path());
  write_bytes(host.get(), command_packet(2, z::kOnlineStart, 0));
  EXPECT_EQ(read_bytes(host.get(), 10), reply(2, wire::kAccepted, 0));

  // The reply leaves in two halves 150 ms apart; a punch in between waits.
  line.device(2).faults().split_reply.arm(std::chrono::milliseconds(150));
  write_bytes(host.get(), command_packet(2, z::kReadSetting, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  line.device(2).punch(31);
  // 44 bytes are the 10-byte reply followed by a 34-byte push. The push must come after the whole
  // reply.
  const auto got = read_bytes(host.get(), 44);
  ASSERT_EQ(got.size(), 44u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 10), reply(2, wire::kAccepted, 10));
  expect_pushed(Bytes(got.begin() + 10, got.end()), 2, 1, 31, 1, 0);

  // Unprompted, between commands; the other terminal stays off-line.
  line.device(1).punch(1);
  // Device 1 never started on-line reporting, so only device 2's 34-byte frame arrives, followed
  // by silence for kQuietPeriod.
  line.device(2).punch(32);
  expect_pushed(read_bytes(host.get(), 34), 2, 2, 32, 1, 0);
  EXPECT_TRUE(read_bytes(host.get(), 1, kQuietPeriod).empty());
}

TEST(Zx30pPush, LanEndpointsNeedNoLoginAndShareOnePacketLog) {
  FingerprintTestHome home;
  auto log = std::make_shared<PacketLog>();
  // The two endpoints share the default port on two loopback addresses, and they share one log.
  auto& a = home.add_zx30p_endpoint("127.0.21.1", make_zx30p(1, 4), kDefaultPort, log);
  auto& b = home.add_zx30p_endpoint("127.0.21.2", make_zx30p(1, 1), kDefaultPort, log);
  const auto to_a = connect_tcp(a.address(), a.port());
  const auto to_b = connect_tcp(b.address(), b.port());

  // Any machine number, no login first.
  write_bytes(to_a.get(), command_packet(9, z::kReadCounter, z::kAllGeneralCount));
  EXPECT_EQ(read_bytes(to_a.get(), 10), reply(1, wire::kAccepted, 0));
  const Bytes password = zx30p::credential_block(1, {4, 10}, 0, 77);
  write_bytes(to_b.get(), data_packet(1, z::kWriteEnrolment, 10, 0, password));
  // The value 16 is the size of the password block written.
  EXPECT_EQ(read_bytes(to_b.get(), 10), reply(1, wire::kAccepted, 16));
  write_bytes(to_b.get(), command_packet(1, z::kStoreEnrolment, 10));
  EXPECT_EQ(read_bytes(to_b.get(), 10), reply(1, wire::kAccepted, 0));
  write_bytes(to_a.get(), command_packet(1, z::kOnlineStart, 0));
  EXPECT_EQ(read_bytes(to_a.get(), 10), reply(1, wire::kAccepted, 0));

  // The endpoints run on their own threads, so the test waits for the log. Each write waited for
  // its reply, so the log order is the sending order across both endpoints.
  ASSERT_TRUE(log->wait_for_size(4, 2s));
  const auto packets = log->packets();
  EXPECT_EQ(packets[0].command, z::kReadCounter);
  EXPECT_EQ(packets[1].command, z::kWriteEnrolment);
  EXPECT_EQ(packets[1].data, password);
  EXPECT_EQ(packets[2].command, z::kStoreEnrolment);
  EXPECT_EQ(packets[3].command, z::kOnlineStart);
  EXPECT_EQ(&a.packets(), &b.packets());

  a.device().punch(12345678);
  // The push goes out on a's connection with sequence 1.
  expect_pushed(read_bytes(to_a.get(), 34), 1, 1, 12345678, 1, 0);
}

TEST(Zx30pPackets, OptionByteTravelsInByteTwelve) {
  const auto packet = command_packet(3, z::kReadEnrolment, 0x01020304, 0, 16, 0x2B);
  EXPECT_EQ(packet[12], 0x2B);
  EXPECT_EQ(packet[13], 0);
  // z::carries_data tells this parser which commands carry data. The default parser below treats
  // kWriteProduct as carrying none and leaves its data empty.
  PacketParser parser(&z::carries_data);
  const auto parsed = parser.feed(packet);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].option, 0x2B);
  // 0xB8 carries data for this family (and not for the other).
  const auto product = data_packet(3, z::kWriteProduct, 196, 0, Bytes(4, 1), 0);
  EXPECT_EQ(parser.feed(product).at(0).data, Bytes(4, 1));
  PacketParser other;
  EXPECT_TRUE(other.feed(product).at(0).data.empty());
}

}  // namespace
}  // namespace velsim::fingerprint
