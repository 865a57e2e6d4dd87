/*
 * Checks the three card frame forms: wake-up frames, new-type frames with a sequence, and old-type
 * frames. Each encode_* output scans back to the same contents, any shorter prefix reports
 * NeedMore, damaged frames are told apart as NoMatch or BadChecksum, and scan_traffic picks
 * complete frames out of a mixed byte stream.
 */
#include "sim/card/frames.h"

#include <gtest/gtest.h>

#include "sim/card/new_type_bodies.h"
#include "sim/card/traffic_scan.h"
#include "sim/card/wire.h"

namespace velsim {
namespace {

Bytes phrase_then(std::initializer_list<std::uint8_t> tail) {
  Bytes out(card::wire::kWakePhrase.begin(), card::wire::kWakePhrase.end());
  for (auto b : tail) out.push_back(b);
  return out;
}

TEST(Frames, EncodingFollowsTheWireLayout) {
  // After the phrase come the address, its complement, the command and its complement: 248 is 255
  // − 7 and 121 is 255 − 134. In the new-type frames, 0xFE and 0xF6 complement the sequences 1 and
  // 9.
  EXPECT_EQ(encode_wake_frame(7, 134), phrase_then({7, 248, 134, 121}));
  EXPECT_EQ(encode_new_frame(1, status_body(0x06)), (Bytes{0x03, 0x01, 0xFE, 0x03, 0xFC, 0x06, 0x00, 0x00, 0x06}));
  EXPECT_EQ(encode_new_frame(9, Bytes{0x80, 0x90}), (Bytes{0x03, 0x09, 0xF6, 0x02, 0xFD, 0x80, 0x90, 0x10}));
  EXPECT_EQ(encode_old_frame(Bytes{0x05, 0x06}), (Bytes{0x01, 0x02, 0xFD, 0x05, 0x06, 0x0B}));
}

TEST(Frames, EncodedFramesScanBackWholeAndEveryPrefixNeedsMore) {
  const auto wake = encode_wake_frame(250, 1);
  const auto fresh = encode_new_frame(255, command_body(134, 3, 1, Bytes{24, 1, 2, 3, 4, 5, 6}));
  const auto old = encode_old_frame(Bytes{1, 2, 3});

  const auto wake_scan = scan_wake_frame(wake);
  EXPECT_EQ(wake_scan.status, ScanStatus::Match);
  EXPECT_EQ(wake_scan.size, wake.size());
  EXPECT_EQ(wake_scan.frame, (WakeFrame{250, 1}));

  const auto new_scan = scan_new_frame(fresh);
  EXPECT_EQ(new_scan.status, ScanStatus::Match);
  EXPECT_EQ(new_scan.size, fresh.size());
  EXPECT_EQ(new_scan.frame.sequence, 255);
  EXPECT_EQ(new_scan.frame.body, command_body(134, 3, 1, Bytes{24, 1, 2, 3, 4, 5, 6}));

  const auto old_scan = scan_old_frame(old);
  EXPECT_EQ(old_scan.status, ScanStatus::Match);
  EXPECT_EQ(old_scan.frame.payload, (Bytes{1, 2, 3}));

  // Every strict prefix, the empty one included, must ask for more bytes rather than fail.
  for (std::size_t n = 0; n < wake.size(); ++n) {
    EXPECT_EQ(scan_wake_frame(ByteView(wake).first(n)).status, ScanStatus::NeedMore) << n;
  }
  for (std::size_t n = 0; n < fresh.size(); ++n) {
    EXPECT_EQ(scan_new_frame(ByteView(fresh).first(n)).status, ScanStatus::NeedMore) << n;
  }
  for (std::size_t n = 0; n < old.size(); ++n) {
    EXPECT_EQ(scan_old_frame(ByteView(old).first(n)).status, ScanStatus::NeedMore) << n;
  }
}

TEST(Frames, BrokenFramesAreToldApart) {
  struct Case {
    const char* name;
    Bytes bytes;
    ScanStatus (*scan)(ByteView);
    ScanStatus expected;
  };
  auto wake = [](ByteView b) { return scan_wake_frame(b).status; };
  auto fresh = [](ByteView b) { return scan_new_frame(b).status; };
  auto old = [](ByteView b) { return scan_old_frame(b).status; };
  const Case cases[] = {
      {"wake: wrong letter", Bytes{'K', 'Q', 'T', 'E', 'R', 'M', 'W', 'A', 'K', 'X'}, wake, ScanStatus::NoMatch},
      {"wake: address not complemented", phrase_then({1, 0xFD, 1, 0xFE}), wake, ScanStatus::NoMatch},
      {"wake: command not complemented", phrase_then({1, 0xFE, 1, 0xFF}), wake, ScanStatus::NoMatch},
      {"new: wrong start", Bytes{0x02, 0x01, 0xFE, 0x03, 0xFC, 6, 0, 0, 6}, fresh, ScanStatus::NoMatch},
      {"new: sequence not complemented", Bytes{0x03, 0x01, 0xFD}, fresh, ScanStatus::NoMatch},
      {"new: length not complemented", Bytes{0x03, 0x01, 0xFE, 0x03, 0xFD, 6, 0, 0, 6}, fresh, ScanStatus::NoMatch},
      {"new: checksum off", Bytes{0x03, 0x01, 0xFE, 0x03, 0xFC, 6, 0, 0, 7}, fresh, ScanStatus::BadChecksum},
      {"old: length not complemented", Bytes{0x01, 0x02, 0xFC, 5, 6, 11}, old, ScanStatus::NoMatch},
      {"old: checksum off", Bytes{0x01, 0x02, 0xFD, 5, 6, 12}, old, ScanStatus::BadChecksum},
  };
  // A bad checksum is told apart from a wrong layout, so the caller can tell a spoilt frame from
  // bytes that are not a frame at all.
  for (const auto& c : cases) EXPECT_EQ(c.scan(c.bytes), c.expected) << c.name;
  // Even with a bad checksum, the size covers only the 9-byte frame, so the trailing 0xAA is left
  // for the next scan.
  EXPECT_EQ(scan_new_frame(Bytes{0x03, 0x01, 0xFE, 0x03, 0xFC, 6, 0, 0, 7, 0xAA}).size, 9u);
}

// Bytes before and between frames are skipped. {0x03, 0x44} fails the sequence complement. The
// last piece announces 0x10 body bytes but brings only one, so it is not reported.
TEST(TrafficScan, PicksTheFramesOutOfAMixedStream) {
  Bytes stream{0x00, 0x15, 'K'};
  for (const auto& piece : {encode_wake_frame(3, 1), Bytes{0x03, 0x44}, encode_new_frame(1, Bytes{1, 2, 3, 4}),
                           encode_old_frame(Bytes{9}), encode_wake_frame(4, 2),
                           Bytes{0x03, 0x07, 0xF8, 0x10, 0xEF, 0x01}}) {
    stream.insert(stream.end(), piece.begin(), piece.end());
  }
  const auto traffic = scan_traffic(stream);
  EXPECT_EQ(traffic.wake_frames, (std::vector<WakeFrame>{{3, 1}, {4, 2}}));
  ASSERT_EQ(traffic.new_frames.size(), 1u);
  EXPECT_EQ(traffic.new_frames[0], (NewFrame{1, Bytes{1, 2, 3, 4}}));
  EXPECT_EQ(traffic.old_frames, (std::vector<OldFrame>{{Bytes{9}}}));
}

}  // namespace
}  // namespace velsim
