// Terminals behind real transports: a pseudo-terminal line with several
// machine numbers, and LAN endpoints on 127.0.15.N with their login.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <fstream>
#include <iterator>

#include "posix_host.h"
#include "sim/fingerprint/fingerprint_test_home.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {
namespace {

using namespace velsim::testing;
namespace w = wire;

// Writes one packet, then blocks until reply_size bytes come back; the default fits a reply that
// carries no data.
Bytes exchange(int fd, const Bytes& packet, std::size_t reply_size = w::kReplySize) {
  write_bytes(fd, packet);
  return read_bytes(fd, reply_size);
}

TEST(FingerprintLine, OnlyTheAddressedTerminalAnswersAndTheWakeUpReachesAll) {
  FingerprintTestHome home;
  auto& line = home.add_line(1, {make_zx47v(1, 0x0913), make_zx47v(2, 0x0731)});
  std::ifstream ini(home.ini_path());
  std::string text((std::istreambuf_iterator<char>(ini)), {});
  EXPECT_EQ(text, "[Ports]\nCOM1=" + line.path() + "\n");

  const auto host = open_serial_like_host(line.path());
  EXPECT_EQ(exchange(host.get(), command_packet(2, w::kProductCode, 0)), reply(2, w::kAccepted, 0x07310100));
  EXPECT_EQ(exchange(host.get(), command_packet(1, w::kProductCode, 0)), reply(1, w::kAccepted, 0x09130100));
  // No terminal has machine 3, so nothing answers within the quiet period, though the line still
  // logs the packet.
  write_bytes(host.get(), command_packet(3, w::kProductCode, 0));
  EXPECT_TRUE(read_bytes(host.get(), 1, kQuietPeriod).empty());

  // Both power off; each stays silent until the wake-up.
  for (std::uint8_t m : {1, 2}) EXPECT_EQ(exchange(host.get(), command_packet(m, w::kPowerOff, 0)), reply(m, 1, 0));
  write_bytes(host.get(), command_packet(1, w::kReadDoor, 0));
  EXPECT_TRUE(read_bytes(host.get(), 1, kQuietPeriod).empty());
  // The wake-up reaches every terminal on the line, so machine 2 answers below without a wake-up
  // of its own.
  write_bytes(host.get(), Bytes(w::kWakeUp.begin(), w::kWakeUp.end()));
  EXPECT_EQ(exchange(host.get(), command_packet(1, w::kReadDoor, 0)), reply(1, w::kAccepted, 0));
  EXPECT_EQ(exchange(host.get(), command_packet(2, w::kReadDoor, 0)), reply(2, w::kAccepted, 0));
  EXPECT_TRUE(line.device(2).snapshot().powered);

  // Nine packets: two product codes, the one to machine 3, two power-offs, the read-door while
  // off, the wake-up and two read-doors; this puts machine 3 at index 2, the unanswered read-door
  // at 5 and the wake-up at 6.
  ASSERT_TRUE(line.packets().wait_for_size(9, 2s));
  const auto logged = line.packets().packets();
  EXPECT_EQ(logged[2].machine, 3);
  EXPECT_EQ(logged[5].command, w::kReadDoor);  // logged while powered off
  EXPECT_TRUE(logged[6].wake_up);
}

TEST(FingerprintLine, ReadsAnEnrolmentInBlocksOverTheLine) {
  FingerprintTestHome home;
  auto& line = home.add_line(4, {make_zx47v(1), make_zx47v(7)});
  line.device(7).fill(0, 1);  // enrolment 1: a template, backup 0
  const auto host = open_serial_like_host(line.path());
  const auto key = param_of_key({1, 7, 0});
  // Each read expects 12 bytes of header, the block's data and 2 more bytes; the two blocks joined
  // must equal the one stored template.
  const auto first = exchange(host.get(), command_packet(7, w::kReadEnrolment, key, 0, 1024), 12 + 1024 + 2);
  const auto second = exchange(host.get(), command_packet(7, w::kReadEnrolment, key, 1, 812), 12 + 812 + 2);
  Reply a, b;
  ASSERT_TRUE(parse_reply(first, 1024, a));
  ASSERT_TRUE(parse_reply(second, 812, b));
  append(a.data, b.data);
  EXPECT_EQ(a.data, line.device(7).snapshot().enrolments.begin()->second.block);
}

TEST(FingerprintLine, AnswersOnlyOnceTheModemIsDialled) {
  auto modem = std::make_shared<Modem>();
  FingerprintLine line({make_zx47v(1)}, 0, modem);
  const auto host = open_serial_like_host(line.path());
  write_bytes(host.get(), command_packet(1, w::kReadDoor, 0));
  // Until a dial, the line keeps packets from the terminal; after ATDT it answers '1' and a
  // carriage return and then passes traffic through.
  EXPECT_TRUE(read_bytes(host.get(), 1, kQuietPeriod).empty());
  const std::string dial = "ATDT5551234\r";
  write_bytes(host.get(), Bytes(dial.begin(), dial.end()));
  EXPECT_EQ(read_bytes(host.get(), 2), (Bytes{'1', '\r'}));
  EXPECT_EQ(exchange(host.get(), command_packet(1, w::kReadDoor, 0)), reply(1, w::kAccepted, 0));
  EXPECT_EQ(modem->snapshot().dialled, std::vector<std::string>{"5551234"});
  EXPECT_EQ(line.packets().size(), 1u);  // the packet before the dial never reached the terminal
}

TEST(FingerprintEndpoint, RefusesCommandsUntilAGoodLogin) {
  auto device = make_zx47v(1, 0x0742);
  // Setting login_password makes the endpoint compare every login value against it.
  device->modify([](DeviceState& s) { s.login_password = 4321; });
  FingerprintEndpoint endpoint("127.0.15.2", device, 0);
  EXPECT_EQ(endpoint.address(), "127.0.15.2");
  {
    const auto host = connect_tcp("127.0.15.2", endpoint.port());
    EXPECT_EQ(exchange(host.get(), command_packet(1, w::kProductCode, 0)), reply(1, w::kRefused, w::kNotLoggedIn));
    // A wrong password answers kWrongPassword and leaves the connection logged out, so the next
    // command is still refused.
    EXPECT_EQ(exchange(host.get(), command_packet(1, w::kLogin, 1234)), reply(1, w::kRefused, w::kWrongPassword));
    EXPECT_EQ(exchange(host.get(), command_packet(1, w::kProductCode, 0)), reply(1, w::kRefused, w::kNotLoggedIn));
    EXPECT_EQ(exchange(host.get(), command_packet(1, w::kLogin, 4321)), reply(1, w::kAccepted, 0));
    // Any machine number reaches the one terminal of an endpoint.
    EXPECT_EQ(exchange(host.get(), command_packet(9, w::kProductCode, 0)), reply(1, w::kAccepted, 0x07420100));
  }
  // A new connection logs in anew.
  const auto again = connect_tcp("127.0.15.2", endpoint.port());
  EXPECT_EQ(exchange(again.get(), command_packet(1, w::kReadDoor, 0)), reply(1, w::kRefused, w::kNotLoggedIn));
}

TEST(FingerprintEndpoint, DropsTheConnectionAfterKBlocksOfAWrite) {
  FingerprintTestHome home;
  auto& endpoint = home.add_endpoint("127.0.15.3", make_zx47v(1), 0);
  endpoint.device().faults().drop_after_blocks.arm(2);
  const auto host = connect_tcp("127.0.15.3", endpoint.port());
  // This device's password was never set, and here login 0 is accepted.
  EXPECT_EQ(exchange(host.get(), command_packet(1, w::kLogin, 0)), reply(1, w::kAccepted, 0));
  for (std::uint16_t k = 0; k < 2; ++k) {
    EXPECT_EQ(exchange(host.get(), data_packet(1, w::kWriteCompany, 0, k, Bytes(100, 1))),
              reply(1, w::kAccepted, w::kCompanySize));
  }
  // 100 + 100 + 73 bytes would complete the area, but the drop fires on the third block: the
  // terminal closes the socket, recv returns 0 for end of stream, and nothing is stored.
  write_bytes(host.get(), data_packet(1, w::kWriteCompany, 0, 2, Bytes(73, 1)));
  char byte;
  EXPECT_EQ(::recv(host.get(), &byte, 1, 0), 0);  // closed by the terminal
  EXPECT_EQ(endpoint.device().snapshot().company, Bytes(w::kCompanySize, 0));
}

}  // namespace
}  // namespace velsim::fingerprint
