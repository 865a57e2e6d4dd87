/*
 * Drives the polling export over a pseudo-terminal peer on port 3 with panel address 0x11.
 * pollAnswered scripts one reply to the six-byte poll request, builds a caller buffer, calls
 * polling and checks the request on the wire; result() then reads the result field. The tests
 * cover the state letters, malformed replies, refused buffers, stale bytes, retries on silence and
 * the timing at the end of a reply.
 */
#include <chrono>

#include "acpanel/tests/pty_peer.h"

namespace {

using namespace acpanel_test;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 3;
constexpr std::uint8_t kAddress = 0x11;
// Three 0x81 bytes, the address, the poll command 0xFF and a closing byte, which is 0xFF for this
// address.
const Bytes kPollRequest{0x81, 0x81, 0x81, kAddress, 0xFF, 0xFF};

class Polling : public PtyPeerTest {
 protected:
  void SetUp() override {
    PtyPeerTest::SetUp();
    peer_ = &openPeer(kPort);
  }

  // Polls with the peer answering `reply` (nothing when empty) to the
  // first request; the code, with the buffer kept in buffer_.
  int pollAnswered(const Bytes& reply) {
    peer_->script({PtyPeer::Step::answer(kPollRequest.size(), reply)});
    buffer_ = callerBuffer(kPort, kAddress);
    const int code = polling(buffer_.data());
    EXPECT_EQ(peer_->requests().front(), kPollRequest);
    return code;
  }

  // The 34-character result field, characters 6 to 39 of the buffer.
  std::string result() const { return buffer_.substr(6, 34); }
  static std::string spaces() { return std::string(34, ' '); }

  PtyPeer* peer_ = nullptr;
  std::string buffer_;
};

// One state byte becomes FF, one letter per bit from bit 7 down (B set, A clear) and a last
// letter: C for 0xFE and 0xFF, D for the rest. 0xA5 is 10100101, which gives BABAABAB.
TEST_F(Polling, StateBitsBecomeLettersFromBit7Down) {
  const struct {
    std::uint8_t state;
    const char* text;
  } cases[] = {
      {0x00, "FFAAAAAAAAD"}, {0x01, "FFAAAAAAABD"}, {0x80, "FFBAAAAAAAD"},
      {0xA5, "FFBABAABABD"}, {0xFD, "FFBBBBBBABD"}, {0xFE, "FFBBBBBBBAC"}, {0xFF, "FFBBBBBBBBC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pollAnswered(panelReply(kAddress, 0xFF, {c.state})), ACP_SUCCESS) << int(c.state);
    EXPECT_EQ(result(), c.text + std::string(34 - 11, ' ')) << int(c.state);
    // 003017 is port 3 with address 17, the decimal form of 0x11; both the head and the '#' at
    // index 40 stay as built.
    EXPECT_EQ(buffer_.substr(0, 6), "003017");
    EXPECT_EQ(buffer_[40], '#');
  }
}

// Faults in the preamble, address, check, length or status give a wrong reply; statuses 0xFA and
// 0xFD map to rejected and refused. The result stays blank in every case.
TEST_F(Polling, BadRepliesGiveWrongReplyWithTheTextAllSpaces) {
  const struct {
    const char* name;
    Bytes reply;
    int code;
  } cases[] = {
      {"bad preamble", {0x80, 0x81, 0x81, kAddress, 0xFF, 0x00, 0xFF}, ACP_WRONG_REPLY},
      {"other address", {0x81, 0x81, 0x81, 0x12, 0xFF, 0x00, 0xFF}, ACP_WRONG_REPLY},
      {"one preamble byte, other address", {0x81, 0x12, 0xFF, 0x00, 0xFF}, ACP_WRONG_REPLY},
      {"wrong check", {0x81, 0x81, 0x81, kAddress, 0xFF, 0x00, 0xFE}, ACP_WRONG_REPLY},
      {"wrong check on an accepted status", {0x81, 0x81, 0x81, kAddress, 0xFB, 0xFA}, ACP_WRONG_REPLY},
      {"four bytes", {0x81, kAddress, 0xFB, 0xFB}, ACP_WRONG_REPLY},
      {"wrong status", panelReply(kAddress, 0xFB), ACP_WRONG_REPLY},
      {"too long", panelReply(kAddress, 0xFF, {0x00, 0x00}), ACP_WRONG_REPLY},
      {"too short", panelReply(kAddress, 0xFF), ACP_WRONG_REPLY},
      {"rejected", panelReply(kAddress, 0xFA), ACP_REJECTED},
      {"refused", panelReply(kAddress, 0xFD), ACP_REFUSED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pollAnswered(c.reply), c.code) << c.name;
    EXPECT_EQ(result(), spaces()) << c.name;
  }
}

TEST_F(Polling, BadPortOrAddressSendsNothing) {
  // Address 129, non-digits, closed port 4, ports 0 and 256 and a missing port digit are all
  // refused, yet the result field is still cleared to spaces.
  for (const char* text : {"003129", "00312x", "0031 1", "004017", "000017", "256017", "x03017"}) {
    std::string buffer = std::string(text) + std::string(34, 'x') + "#";
    EXPECT_EQ(polling(buffer.data()), ACP_INVALID) << text;
    EXPECT_EQ(buffer, std::string(text) + std::string(34, ' ') + "#") << text;
  }
  EXPECT_TRUE(peer_->drain(50).empty());
}

TEST_F(Polling, APortTextEndingEarlyNamesTheLeadingDigits) {
  PtyPeer& seven = openPeer(7);
  seven.script({PtyPeer::Step::answer(kPollRequest.size(), panelReply(kAddress, 0xFF, {0x00}))});
  // "7xy" names port 7 by its leading digit.
  std::string buffer = "7xy017" + std::string(34, ' ');
  EXPECT_EQ(polling(buffer.data()), ACP_SUCCESS);
  EXPECT_EQ(seven.requests().front(), kPollRequest);
}

TEST_F(Polling, BytesOnTheLineBeforeTheRequestAreNotItsReply) {
  // A complete, good reply is already waiting; the panel itself stays silent.
  peer_->send(panelReply(kAddress, 0xFF, {0x00}));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  using Step = PtyPeer::Step;
  // The stale reply carries state 0x00 and the scripted one 0x80, so the letters below show the
  // waiting bytes were dropped; up to two requests may go unanswered first.
  peer_->script({Step::silent(kPollRequest.size()), Step::silent(kPollRequest.size()),
                 Step::answer(kPollRequest.size(), panelReply(kAddress, 0xFF, {0x80}))});
  buffer_ = callerBuffer(kPort, kAddress);
  EXPECT_EQ(polling(buffer_.data()), ACP_SUCCESS);
  EXPECT_EQ(result().substr(0, 11), "FFBAAAAAAAD");
  for (const Bytes& request : peer_->requests()) EXPECT_EQ(request, kPollRequest);
}

// The waits: three attempts of 200 ms each, and the end of a reply.
TEST_F(Polling, SilenceIsPolledThreeTimesThenNoReply) {
  // Three silent steps, one for each attempt.
  peer_->script(std::vector<PtyPeer::Step>(3, PtyPeer::Step::silent(kPollRequest.size())));
  buffer_ = callerBuffer(kPort, kAddress);
  const auto start = Clock::now();
  EXPECT_EQ(polling(buffer_.data()), ACP_NO_REPLY);
  const auto took = Clock::now() - start;
  EXPECT_EQ(peer_->requests(), std::vector<Bytes>(3, kPollRequest));
  EXPECT_EQ(result(), spaces());
  // Three attempts of at least 200 ms each.
  EXPECT_GE(took, std::chrono::milliseconds(600));
  EXPECT_TRUE(peer_->drain(50).empty());  // no fourth attempt

  // A late answer still counts when its first byte comes within 200 ms.
  peer_->script({PtyPeer::Step::answer(kPollRequest.size(), panelReply(kAddress, 0xFF, {0x00}), 120)});
  EXPECT_EQ(polling(buffer_.data()), ACP_SUCCESS);
  // A single request shows the delayed answer was taken on the first attempt.
  EXPECT_EQ(peer_->requests().size(), 1u);
}

TEST_F(Polling, ACompleteReplyEndsTheReadAtOnceAndATrailingByteStillCounts) {
  peer_->script({PtyPeer::Step::answer(kPollRequest.size(), panelReply(kAddress, 0xFF, {0x00}))});
  buffer_ = callerBuffer(kPort, kAddress);
  auto start = Clock::now();
  EXPECT_EQ(polling(buffer_.data()), ACP_SUCCESS);
  // Without the known length the read would wait 100 ms of silence.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(80));
  peer_->requests();

  // A byte after a complete frame: the reply is longer than the poll's.
  Bytes longer = panelReply(kAddress, 0xFF, {0x00});
  longer.push_back(0x00);
  EXPECT_EQ(pollAnswered(longer), ACP_WRONG_REPLY);
}

}  // namespace
