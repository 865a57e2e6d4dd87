/*
 * Drives the modem exports ini_modem, dial_modem, hang_modem and GetModemStatus against a
 * pseudo-terminal peer that plays the modem on port 12. The Modem fixture opens that port and
 * builds a caller buffer for it. converse scripts the peer to answer one command line and keeps
 * what the library wrote, so each test checks both the return code and the exact AT line. Refusal
 * tests drain the peer to show nothing went out, and TextAtTheEdge puts a text flush against an
 * inaccessible page so any read past its length faults.
 */
#include <sys/mman.h>

#include <chrono>
#include <cstring>

#include "acpanel/tests/pty_peer.h"

namespace {

using namespace acpanel_test;
using Step = PtyPeer::Step;

constexpr int kPort = 12;

// A modem on a pseudo-terminal: no status lines, so only the conversation
// on the wire decides.
class Modem : public PtyPeerTest {
 protected:
  void SetUp() override {
    PtyPeerTest::SetUp();
    peer_ = &openPeer(kPort);
    buffer_ = callerBuffer(kPort, 0);
  }

  // Runs `call` with the modem answering `answer` to one command line; the
  // code and (in sent_) the line the library wrote.
  template <typename Call>
  int converse(const Bytes& answer, Call call) {
    // One scripted step: the answer follows the first line that ends in a carriage return.
    peer_->script({Step::line('\r', answer)});
    const int code = call();
    // Only the first line received is compared; each call here writes a single command line.
    sent_ = peer_->requests().front();
    return code;
  }

  PtyPeer* peer_ = nullptr;
  std::string buffer_;
  Bytes sent_;
};

// An empty text sends the default string after AT, and any other text is sent as AT plus the text.
// A 0, a verbal OK, even a lone K after CRLF succeed; 4 gives a wrong reply.
TEST_F(Modem, InitSendsTheTextOrTheDefaultAndWaitsForOK) {
  const struct {
    const char* init;
    const char* answer;
    const char* sent;
    int code;
  } cases[] = {
      {"", "0\r", "AT&F&C1&K0E0V0&D2S95=1X4F8\r", ACP_SUCCESS},
      {"E0V1", "\r\nOK\r\n", "ATE0V1\r", ACP_SUCCESS},
      {"S0=1", "\r\nK", "ATS0=1\r", ACP_SUCCESS},
      {"%C0", "4\r", "AT%C0\r", ACP_WRONG_REPLY},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(converse(bytesOf(c.answer), [&] { return ini_modem(buffer_.data(), c.init); }), c.code) << c.init;
    EXPECT_EQ(sent_, bytesOf(c.sent)) << c.init;
    if (c.code == ACP_WRONG_REPLY) {
      // The only answer that matters may still come: the whole 2 s are waited.
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    }
  }
  // A null text is the empty text.
  EXPECT_EQ(converse(bytesOf("0\r"), [&] { return ini_modem(buffer_.data(), nullptr); }), ACP_SUCCESS);
  EXPECT_EQ(sent_, bytesOf("AT&F&C1&K0E0V0&D2S95=1X4F8\r"));
  EXPECT_EQ(buffer_, callerBuffer(kPort, 0));  // the buffer is only read
}

// Dialling writes ATDT, the number and CR. Leading CR and LF in either order are skipped; 1, 5 and
// 9 succeed, 3, 6, 7 and 8 are wrong replies, and 0, 4 or a verbal CONNECT count as no dial
// answer.
TEST_F(Modem, DialSendsTheNumberAndReadsTheAnswerCode) {
  const struct {
    const char* answer;
    int code;
  } cases[] = {
      {"1\r", ACP_SUCCESS}, {"\r\n5\r\n", ACP_SUCCESS}, {"\n\r9\r", ACP_SUCCESS},
      {"3\r", ACP_WRONG_REPLY}, {"6\r", ACP_WRONG_REPLY}, {"7\r", ACP_WRONG_REPLY}, {"\r\n8\r", ACP_WRONG_REPLY},
      {"0\r", ACP_NO_DIAL_ANSWER}, {"4\r", ACP_NO_DIAL_ANSWER}, {"CONNECT\r", ACP_NO_DIAL_ANSWER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(converse(bytesOf(c.answer), [&] { return dial_modem(buffer_.data(), "0,5551234W#"); }), c.code)
        << c.answer;
    EXPECT_EQ(sent_, bytesOf("ATDT0,5551234W#\r"));
  }
}

TEST_F(Modem, HangUpWithoutCarrierSucceeds) {
  // A pseudo-terminal reports no carrier, so hanging up succeeds without writing anything to the
  // peer.
  EXPECT_EQ(hang_modem(buffer_.data()), ACP_SUCCESS);
  EXPECT_TRUE(peer_->drain(30).empty());
}

TEST_F(Modem, StatusOfAPortWithoutLinesOrNotOpenIsZero) {
  // Port 12 is open but still gives 0 because a pseudo-terminal has no status lines; closed port
  // 13, invalid 000 and a null text give 0 as well.
  EXPECT_EQ(GetModemStatus("012"), 0);
  EXPECT_EQ(GetModemStatus("013"), 0);
  EXPECT_EQ(GetModemStatus("000"), 0);
  EXPECT_EQ(GetModemStatus(nullptr), 0);
}

TEST_F(Modem, RefusalsSendNothing) {
  const std::string tooLong(41, 'E');
  std::string notOpen = callerBuffer(13, 0);
  std::string zero = callerBuffer(0, 0);
  std::string over = "256000";
  // Every call runs while the table is built, so all refusals happen before the single drain
  // below.
  const struct {
    const char* name;
    int code;
  } results[] = {
      {"init of 41 characters", ini_modem(buffer_.data(), tooLong.c_str())},
      {"init with a space", ini_modem(buffer_.data(), "E0 V0")},
      {"init with a semicolon", ini_modem(buffer_.data(), "E0;D123")},
      {"number of 16 digits", dial_modem(buffer_.data(), "1234567890123456")},
      {"number with a letter", dial_modem(buffer_.data(), "555P1")},
      {"number with a modem command", dial_modem(buffer_.data(), "1;H0")},
      {"empty number", dial_modem(buffer_.data(), "")},
      {"null number", dial_modem(buffer_.data(), nullptr)},
      {"port not open: init", ini_modem(notOpen.data(), "")},
      {"port not open: dial", dial_modem(notOpen.data(), "1")},
      {"port not open: hang up", hang_modem(notOpen.data())},
      {"port 000", ini_modem(zero.data(), "")},
      {"port 256", dial_modem(over.data(), "1")},
  };
  for (const auto& r : results) EXPECT_EQ(r.code, ACP_INVALID) << r.name;
  EXPECT_TRUE(peer_->drain(50).empty());
}

// A text whose last character is the last readable byte: no zero follows
// it, and reading one byte further faults.
class TextAtTheEdge {
 public:
  // Maps two pages, makes the second inaccessible and copies the text, with no terminator, to the
  // very end of the first.
  explicit TextAtTheEdge(const std::string& text) : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
    void* pages = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(pages, MAP_FAILED);
    base_ = static_cast<char*>(pages);
    EXPECT_EQ(::mprotect(base_ + page_, page_, PROT_NONE), 0);
    text_ = base_ + page_ - text.size();
    std::memcpy(text_, text.data(), text.size());
  }
  ~TextAtTheEdge() { ::munmap(base_, 2 * page_); }
  const char* text() const { return text_; }

 private:
  std::size_t page_;
  char* base_ = nullptr;
  char* text_ = nullptr;
};

// Refusing a 16-digit number or a 41-character init must stop one character past each limit;
// reading any further would hit the inaccessible page.
TEST_F(Modem, TooLongTextsAreRefusedWithoutReadingToTheirEnd) {
  const TextAtTheEdge number(std::string(16, '1'));
  const TextAtTheEdge init(std::string(41, 'E'));
  EXPECT_EQ(dial_modem(buffer_.data(), number.text()), ACP_INVALID);
  EXPECT_EQ(ini_modem(buffer_.data(), init.text()), ACP_INVALID);
  EXPECT_TRUE(peer_->drain(50).empty());
}

TEST_F(Modem, APortTextThatIsNotThreeDigitsMeansTheCurrentPort) {
  // isopened makes port 12 current; "x" names no port.
  ASSERT_EQ(isopened(kPort), ACP_PORT_OPEN);
  std::string other = "x";
  // "x" has no leading digit, so the call falls back to port 12, which isopened made current
  // above.
  EXPECT_EQ(converse(bytesOf("OK\r"), [&] { return ini_modem(other.data(), "Z"); }), ACP_SUCCESS);
  EXPECT_EQ(sent_, bytesOf("ATZ\r"));
  // A closed current port is refused.
  ASSERT_EQ(isopened(13), ACP_PORT_NOT_OPEN);
  EXPECT_EQ(hang_modem(other.data()), ACP_INVALID);
}

}  // namespace
