// The terminal's packet parser: packets cut at any point, wake-ups among
// them, and bytes that start no packet.
#include <gtest/gtest.h>

#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {
namespace {

namespace w = wire;

// Builds one stream of three packets, so the chunked feeds below can cut each of them. The stream
// holds a read-clock command, the wake-up bytes, and a bells write whose five data bytes include
// 0x55 0xAA. Those two bytes must be read as data, not as the start of a packet.
Bytes stream_of_three() {
  Bytes all = command_packet(3, w::kReadClock, 0, 0, 7);
  append(all, Bytes(w::kWakeUp.begin(), w::kWakeUp.end()));
  append(all, data_packet(3, w::kWriteBells, 0x01020304, 1, Bytes{9, 8, 7, 0x55, 0xAA}));
  return all;
}

// The packets the parser must yield from stream_of_three, in order. The wake-up comes out as a
// default Packet with only wake_up set. The write's length of 5 matches its five data bytes.
std::vector<Packet> expected_three() {
  Packet read{false, 3, w::kReadClock, 0, 0, 7, {}};
  Packet wake;
  wake.wake_up = true;
  Packet write{false, 3, w::kWriteBells, 0x01020304, 1, 5, {9, 8, 7, 0x55, 0xAA}, 0};
  return {read, wake, write};
}

TEST(FingerprintPackets, ParsesTheSameWhateverTheChunks) {
  const auto all = stream_of_three();
  // Sizes 1 and 2 cut every packet many times, and the middle sizes cut them at different offsets.
  // The last size feeds the whole stream in one call, so each cut must give the same packets as no
  // cut at all.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{13}, std::size_t{14},
                                  std::size_t{15}, all.size()}) {
    PacketParser parser;
    std::vector<Packet> got;
    for (std::size_t at = 0; at < all.size(); at += chunk) {
      // The subspan length is clamped, so the last chunk is only the remainder. Results are
      // collected across calls, so a packet finished in a later feed must come out exactly once
      // and in order.
      for (auto& p : parser.feed(ByteView(all).subspan(at, std::min(chunk, all.size() - at)))) got.push_back(p);
    }
    EXPECT_EQ(got, expected_three()) << "chunk " << chunk;
    // Zero pending means no bytes stay buffered after the last packet. Zero skipped means no byte
    // of a valid stream was thrown away.
    EXPECT_EQ(parser.pending(), 0u);
    EXPECT_EQ(parser.skipped(), 0u);
  }
}

TEST(FingerprintPackets, SkipsBytesThatStartNoPacket) {
  PacketParser parser;
  // Noise, a wake-up cut short by a wrong byte, 55 not followed by AA, then a command.
  Bytes noise = {0x00, 0x13, 0xAA, 0xAA, 0x01, 0x55, 0x00};
  append(noise, command_packet(1, w::kProductCode, 0));
  const auto packets = parser.feed(noise);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].command, w::kProductCode);
  // The count equals the seven noise bytes. So the partial wake-up and the lone 0x55 count one per
  // byte, and no byte of the following command is lost.
  EXPECT_EQ(parser.skipped(), 7u);
}

TEST(FingerprintPackets, ReadCommandsCarryNoDataEvenWithALength) {
  PacketParser parser;
  // Both read commands state a length (1024, then 812), yet the parser takes no data after them.
  // If it did, the second packet would be eaten as data and only one packet would come out.
  Bytes two = command_packet(1, w::kReadEnrolment, 5, 0, 1024);
  append(two, command_packet(1, w::kReadEnrolment, 5, 1, 812));
  const auto packets = parser.feed(two);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1].block, 1);
  EXPECT_EQ(packets[1].length, 812);
  EXPECT_TRUE(packets[1].data.empty());
}

TEST(FingerprintPackets, RepliesWithDataEndInTheSumOfTheData) {
  // The reply is a ten-byte header carrying machine 4 and value 7, then the data mark 0x55 0xAA,
  // then the data. It ends with a 16-bit little-endian sum of the data alone: 0xFF + 0xFF + 0x03 =
  // 0x201, sent as 0x01 0x02.
  const auto bytes = data_reply(4, 7, Bytes{0xFF, 0xFF, 0x03});
  EXPECT_EQ(bytes, (Bytes{0xAA, 0x55, 4, 1, 7, 0, 0, 0, 0, 0, 0x55, 0xAA, 0xFF, 0xFF, 0x03, 0x01, 0x02}));
  Reply r;
  // parse_reply is told how many data bytes to expect (3). The reply's own value (7) is not used
  // as that length.
  ASSERT_TRUE(parse_reply(bytes, 3, r));
  EXPECT_EQ(r.data, (Bytes{0xFF, 0xFF, 0x03}));
}

}  // namespace
}  // namespace velsim::fingerprint
