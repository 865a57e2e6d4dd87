// The card-list exports on a pseudo-terminal whose other side the test
// holds: each call's frames byte for byte, answered by a small scripted
// peer, and every refused argument with nothing sent at all.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pellowif/pellowif.h"
#include "pellowif/tests/pty_port_fixture.h"

namespace {

// The library side of the pseudo-terminal is opened as COM9.
constexpr int kPort = 9;
const char* const kCard = "0000000000001234";

// The library's side is COM9; the test answers each frame with the reply
// its script gives for the frame's text ("#OK" when it gives none) and
// keeps every frame it received.
class ScriptedLine : public PtyPortTest {
 protected:
  // The fixture name and port given here are passed on to the pseudo-terminal base fixture.
  ScriptedLine() : PtyPortTest("pellowif-card-lists", kPort) {}

  void SetUp() override {
    PtyPortTest::SetUp();
    if (HasFatalFailure()) return;
    // The card style is library-wide, so each test resets it to 0 before any case changes it.
    ASSERT_EQ(SetCardStyle(0), 1);
    // The peer starts only after the base setup has succeeded, since it reads master_.
    peer_ = std::thread([this] { answer(); });
  }
  void TearDown() override {
    // The peer polls with a 20 ms timeout, so it sees stop_ soon and the join returns.
    stop_ = true;
    if (peer_.joinable()) peer_.join();
    PtyPortTest::TearDown();
  }

  // The clock the library believes it talks to, set without asking it.
  void model(int number, double version = 1.3, int reader = 1) {
    ASSERT_EQ(SetClockModel(handle_, number, version, reader), 1);
    // Only for model 547 does the peer expect a check byte after each '!' and add one to its
    // replies.
    checked_ = number == 547;
  }

  void script(const std::string& command, const std::string& reply) {
    std::lock_guard lock(mutex_);
    replies_[command] = reply;
  }

  // The frames received since the last call, as texts without "!".
  std::vector<std::string> frames() {
    // The pause gives the peer, which polls every 20 ms, time to read and record the last frame
    // before the list is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::lock_guard lock(mutex_);
    // Swapping in an empty list means each call reports only the frames sent since the previous
    // call.
    return std::exchange(frames_, {});
  }

 private:
  void answer() {
    std::string text;
    bool awaitingCheck = false;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      // The short poll timeout keeps the loop checking stop_ while the line is quiet.
      if (::poll(&p, 1, 20) <= 0) continue;
      char c;
      if (::read(master_, &c, 1) != 1) continue;
      // In checked mode the byte after '!' is the check byte; it is consumed but not verified, and
      // then the reply is sent.
      if (awaitingCheck) {
        awaitingCheck = false;
        reply(text);
        text.clear();
        continue;
      }
      // Bytes before '!' build up the command text, which is kept without the '!'.
      if (c != '!') {
        text += c;
        continue;
      }
      if (checked_) {
        awaitingCheck = true;
        continue;
      }
      // Without check bytes, the '!' itself ends the frame.
      reply(text);
      text.clear();
    }
  }

  void reply(const std::string& command) {
    // Commands with no scripted reply are answered "#OK".
    std::string answer = "#OK";
    {
      std::lock_guard lock(mutex_);
      frames_.push_back(command);
      if (const auto found = replies_.find(command); found != replies_.end()) answer = found->second;
    }
    std::string frame = answer + "!";
    if (checked_) {
      char x = 0;
      // The check byte is the XOR of every character of the reply, '!' included.
      for (char c : frame) x = static_cast<char>(x ^ c);
      frame += x;
    }
    ASSERT_EQ(::write(master_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  }

  std::thread peer_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> checked_{false};
  std::mutex mutex_;
  std::map<std::string, std::string> replies_;
  std::vector<std::string> frames_;
};

// One expected exchange: a label, the call made with the port handle, and the frames it must send,
// in order.
struct FrameCase {
  const char* what;
  std::function<int(int)> call;
  std::vector<std::string> frames;
};

void expectFrames(ScriptedLine& line, std::function<std::vector<std::string>()> sent, const std::vector<FrameCase>& cases,
                  int handle) {
  for (const auto& c : cases) {
    // Registered-list calls are wrapped as 1 - result so that their success also passes this
    // nonzero check.
    EXPECT_NE(c.call(handle), 0) << c.what;
    EXPECT_EQ(sent(), c.frames) << c.what;
  }
  (void)line;
}

// H lets expected frames be built by string concatenation.
const std::string H = kCard;

TEST_F(ScriptedLine, OrderTwoTakesTheListCommands) {
  // The frames below show the list heads CHA to CHD and the CQ and CHE door-pass forms, so this
  // model takes the list-command forms.
  model(735);
  const std::vector<FrameCase> cases = {
      {"allowed", [](int h) { return SetAllowedCardDE(h, 1, kCard, nullptr, "T1"); }, {"CHAT1," + H}},
      {"allowed delete", [](int h) { return DeleteAllowedCardDE(h, 1, kCard); }, {"CHB" + H}},
      {"allowed clear", [](int h) { return DeleteAllAllowedCard(h); }, {"CHB"}},
      {"black", [](int h) { return SetBlackCardDE(h, 1, kCard); }, {"CHC" + H}},
      {"black delete", [](int h) { return DeleteBlackCardDE(h, 1, kCard); }, {"CHD" + H}},
      {"black clear", [](int h) { return DeleteAllBlackCard(h); }, {"CHD"}},
      {"door pass with times", [](int h) { return SetDoorPassCard(h, "0800xx", "1730", kCard, nullptr); },
       {"CQ08001730" + H}},
      {"door pass with a code", [](int h) { return SetDoorPassCardDE(h, 1, kCard, "AB12", 31, nullptr, nullptr, nullptr); },
       {"CHEAB121F" + H}},
      {"door pass delete", [](int h) { return DeleteDoorPassCardDE(h, 1, kCard); }, {"CP" + H}},
      {"door pass clear", [](int h) { return DeleteAllDoorPassCard(h); }, {"CP"}},
      {"black version", [](int h) { return SetCardListVer(h, PW_LIST_BLACK, "v1"); }, {"CY2Dv1"}},
      {"allowed with version", [](int h) { return SetAllowedCardX(h, kCard, nullptr, "", "v2"); },
       {"CHA," + H, "CY2Ev2"}},
      {"black with version", [](int h) { return SetBlackCardX(h, kCard, "v3"); }, {"CHC" + H, "CY2Dv3"}},
      {"system range", [](int h) { return SetSystemCardRange(h, "12", "9999999999"); }, {"CHH00000000129999999999"}},
      {"black check", [](int h) { return CheckCardExists(h, PW_CHECK_BLACK, kCard, nullptr); }, {"CRC" + H}},
  };
  ASSERT_EQ(SetCardStyle(1), 1);  // library-wide: cards as given
  // Every frame below carries the card as given, since style 1 is now in force.
  expectFrames(*this, [this] { return frames(); }, cases, handle_);
}

TEST_F(ScriptedLine, OrderOneSendsTheCardUnchanged) {
  // With this model, every kind goes out under the shared heads CQ, CP and CR, with the card as
  // given.
  model(384);
  const std::vector<FrameCase> cases = {
      {"black", [](int h) { return SetBlackCard(h, "12345"); }, {"CQ12345"}},
      {"allowed", [](int h) { return SetAllowedCard(h, "12345", nullptr, "ignored"); }, {"CQ12345"}},
      {"door pass", [](int h) { return SetDoorPassCard(h, "0800", "1700", "12345", nullptr); }, {"CQ12345"}},
      {"black delete", [](int h) { return DeleteBlackCard(h, "12345"); }, {"CP12345"}},
      {"allowed clear", [](int h) { return DeleteAllAllowedCard(h); }, {"CR"}},
      {"door pass clear", [](int h) { return DeleteAllDoorPassCard(h); }, {"CR"}},
  };
  expectFrames(*this, [this] { return frames(); }, cases, handle_);

  // A style that is no byte is refused here too, though no field is made.
  EXPECT_EQ(SetBlackCardDE(handle_, 256, "12345"), 0);
  EXPECT_EQ(DeleteAllowedCardDE(handle_, -1, "12345"), 0);
  // Neither refused call sent anything.
  EXPECT_TRUE(frames().empty());
}

TEST_F(ScriptedLine, OrderThreeDoorPassAndRegisteredLists) {
  // Version 2.1 and model 547 also switch the peer to check bytes.
  model(547, 2.1);
  ASSERT_EQ(SetCardStyle(1), 1);
  const std::vector<FrameCase> cases = {
      {"door pass: code form unless bit 7",
       [](int h) { return SetDoorPassCardDE(h, 1, kCard, "AB12", 5, "0800", "1700", nullptr); }, {"CHEAB1205" + H}},
      {"door pass: times with bit 7", [](int h) { return SetDoorPassCard(h, "0800", "1700", kCard, nullptr); },
       {"CQ08001700" + H}},
      {"registered, days 01 and 03", [](int h) { return 1 - RegisiterCardList(h, 0, "0000000000001234,A1,B2,C3,0103"); },
       {"CNDAAA1C30005B2," + H}},
      {"registered rest", [](int h) { return 1 - RegisiterCardList(h, 1, "0000000000001234,x,y"); }, {"CNDABx,y," + H}},
      {"registered pair", [](int h) { return 1 - RegisiterCardList(h, 4, "0000000000001234,0000000000005678"); },
       {"CNDAF" + H + ",0000000000005678"}},
      {"registered numbered", [](int h) { return 1 - RegisiterCardList(h, 6, "3,BB,CC,0102"); }, {"CNDAD02BB0003CC"}},
      {"registered delete", [](int h) { return 1 - DelRegisiterCardList(h, 3, "12"); }, {"CNDBD11"}},
      {"registered delete all", [](int h) { return 1 - DelRegisiterCardList(h, 1, nullptr); }, {"CNDBB"}},
      {"registered check", [](int h) { return 1 - ReadRegisiterCardList(h, 2, kCard, nullptr); }, {"CNDCC" + H}},
  };
  // The DE door-pass call with style 1 takes the code form although times are given, while
  // SetDoorPassCard's frame shows the times form.
  expectFrames(*this, [this] { return frames(); }, cases, handle_);
}

TEST_F(ScriptedLine, RepliesBecomeResults) {
  model(735);
  ASSERT_EQ(SetCardStyle(1), 1);
  // Scripted replies are keyed by the exact frame text.
  script("CRA" + H, "0123456789AB");
  script("CHH", "00000000120000000034");
  script("CI03", "42");
  script("CI04", "many");
  script("CY2E", "v5");
  script("CRE" + H, "ERROR");
  char out[PW_REPLY_BUFFER] = {};
  char to[11] = {};
  int n = -1;
  EXPECT_EQ(CheckCardExists(handle_, PW_CHECK_ALLOWED, kCard, out), 1);
  // The reply's first ten digits come back with their two-digit pairs reversed: 01 23 45 67 89
  // becomes 8967452301, and AB is dropped.
  EXPECT_STREQ(out, "8967452301");
  // The "ERROR" reply makes the check return 0.
  EXPECT_EQ(CheckCardExists(handle_, PW_CHECK_DOOR_PASS, kCard, out), 0);
  EXPECT_EQ(ReadSystemCardRange(handle_, out, to), 1);
  // The 20-digit reply is split into two 10-digit halves, from and to.
  EXPECT_STREQ(out, "0000000012");
  EXPECT_STREQ(to, "0000000034");
  EXPECT_EQ(ReadSavedAllowedClockerCardNumber(handle_, &n), 1);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(ReadSavedBlackCardNumber(handle_, &n), 1);
  // "many" is no number, yet the call returns 1 and sets the count to 0.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(GetCardListVer(handle_, PW_LIST_ALLOWED, out), 1);
  EXPECT_STREQ(out, "v5");
  // This drains the frames so the next check sees only the refused add.
  frames();

  // A refused add sets no version.
  script("CHC" + H, "NSPT");
  EXPECT_EQ(SetBlackCardX(handle_, kCard, "v6"), 0);
  EXPECT_EQ(frames(), (std::vector<std::string>{"CHC" + H}));
}

TEST_F(ScriptedLine, RefusedArgumentsSendNothing) {
  model(547, 2.1);
  char out[PW_REPLY_BUFFER] = {};
  CardListEntry entries[4] = {};
  int count = 0;
  int staged = 0;
  // Each call here must return 0 without writing a byte to the line.
  const std::vector<std::pair<const char*, std::function<int()>>> refused = {
      {"no card", [&] { return SetAllowedCard(handle_, nullptr, nullptr, "t"); }},
      {"empty card", [&] { return SetBlackCard(handle_, ""); }},
      {"style not a byte", [&] { return SetAllowedCardDE(handle_, 256, kCard, nullptr, "t"); }},
      {"end character in text", [&] { return SetAllowedCard(handle_, kCard, nullptr, "a!b"); }},
      {"end character in card", [&] { return DeleteBlackCard(handle_, "12!4"); }},
      {"text too long", [&] { return SetAllowedCard(handle_, kCard, nullptr, std::string(5000, 'x').c_str()); }},
      {"short from", [&] { return SetDoorPassCard(handle_, "080", "1700", kCard, nullptr); }},
      {"short code", [&] { return SetDoorPassCardDE(handle_, 0, kCard, "AB1", 5, nullptr, nullptr, nullptr); }},
      {"value 256", [&] { return SetDoorPassCardDE(handle_, 0, kCard, "AB12", 256, nullptr, nullptr, nullptr); }},
      {"value -1", [&] { return SetDoorPassCardDE(handle_, 0, kCard, "AB12", -1, nullptr, nullptr, nullptr); }},
      {"version with end character", [&] { return SetAllowedCardX(handle_, kCard, nullptr, "t", "v!"); }},
      {"list 2", [&] { return SetCardListVer(handle_, 2, "v"); }},
      {"list -1", [&] { return GetCardListVer(handle_, -1, out); }},
      {"range of 11 digits", [&] { return SetSystemCardRange(handle_, "12345678901", "1"); }},
      {"negative range", [&] { return SetSystemCardRange(handle_, "1", "-1"); }},
      {"range no number", [&] { return SetSystemCardRange(handle_, "abc", "1"); }},
      {"check kind 3", [&] { return CheckCardExists(handle_, 3, kCard, out); }},
      {"check without out", [&] { return CheckCardExists(handle_, PW_CHECK_ALLOWED, kCard, nullptr); }},
      {"count without out", [&] { return ReadSavedBlackCardNumber(handle_, nullptr); }},
      {"batch of room 0", [&] { return BatchReadAllowedCard(handle_, entries, 0, &count, nullptr); }},
      {"batch without entries", [&] { count = 4; return BatchReadBlackCard(handle_, nullptr, 0, &count, nullptr); }},
      {"broadcast mode 3", [&] { return BroadCastAllCard(handle_, nullptr, 2, 3, kCard, "", "", "", &staged, 0); }},
      {"broadcast of kind 0", [&] { return BroadCastAllCard(handle_, nullptr, 0, 1, nullptr, "", "", "", &staged, 0); }},
      {"stage a short card", [&] { return BroadCastAllCard(handle_, nullptr, 3, 0, "123", "", "", "", &staged, 0); }},
      {"stage bad times", [&] { return BroadCastAllCard(handle_, nullptr, 1, 0, kCard, "", "", "0800", &staged, 0); }},
      {"stage a tab", [&] { return BroadCastAllCard(handle_, nullptr, 2, 0, kCard, "a\tb", "", "", &staged, 0); }},
  };
  for (const auto& [what, call] : refused) EXPECT_EQ(call(), 0) << what;
  // The count still holds 4, which shows that the refused batch read left its output alone.
  EXPECT_EQ(count, 4);
  // No refused broadcast staged a card.
  EXPECT_EQ(staged, 0);

  // These calls return PW_REGISTER_FAILED: list 0 and 257 fall outside 1 to 256, delete list 101
  // is above 100, and day 17 is above 16.
  const std::vector<std::pair<const char*, std::function<int()>>> registered = {
      {"kind 7", [&] { return RegisiterCardList(handle_, 7, kCard); }},
      {"day 17", [&] { return RegisiterCardList(handle_, 0, "1234,A,B,C,0117"); }},
      {"fields missing", [&] { return RegisiterCardList(handle_, 0, "1234,A,B"); }},
      {"list 0", [&] { return RegisiterCardList(handle_, 6, "0,B,C,01"); }},
      {"list 257", [&] { return RegisiterCardList(handle_, 6, "257,B,C,01"); }},
      {"pair without second card", [&] { return RegisiterCardList(handle_, 3, "1234,"); }},
      {"delete list 101", [&] { return DelRegisiterCardList(handle_, 3, "101"); }},
      {"delete kind 4", [&] { return DelRegisiterCardList(handle_, 4, ""); }},
      {"read kind 5", [&] { return ReadRegisiterCardList(handle_, 5, kCard, out); }},
      {"read without out", [&] { return ReadRegisiterCardList(handle_, 0, kCard, nullptr); }},
  };
  for (const auto& [what, call] : registered) EXPECT_EQ(call(), PW_REGISTER_FAILED) << what;
  // An empty card in kind 0 gives PW_REGISTER_NO_CARD rather than PW_REGISTER_FAILED.
  EXPECT_EQ(RegisiterCardList(handle_, 0, ",A,B,C,0103"), PW_REGISTER_NO_CARD);
  // None of the refusals above reached the line.
  EXPECT_TRUE(frames().empty());
}

}  // namespace
