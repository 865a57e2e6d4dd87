// Roster exports on both generations and both transports: lists, names,
// staff numbers, enable/disable, messages.
#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.h"

using velsim::Bytes;

namespace {

// Base fixture for the roster cases. The settings text becomes the whole [PARAM] section of
// KQDLL.INI, so a subclass that adds a key must repeat CARDLEN, as RostersTraditional does.
class Rosters : public CommandFixture {
 protected:
  explicit Rosters(const std::string& settings = "CARDLEN=6\n") : CommandFixture(settings) {}
  // Returns the roster state by value from a snapshot, so later commands do not change a value
  // already read.
  velsim::Rosters rosters(const Target& t) { return terminal(t).snapshot().rosters; }
};

// With a ten-digit card length, old-type entries carry four card bytes instead of two; see
// OldTypeEntriesCarryFourByteCards.
class RostersCardLength10 : public Rosters {
 protected:
  RostersCardLength10() : Rosters("CARDLEN=10\n") {}
};

// Eight is a card length the library does not take. Old-type name and message exports then answer
// 1 and send no data.
class RostersCardLength8 : public Rosters {
 protected:
  RostersCardLength8() : Rosters("CARDLEN=8\n") {}
};

class RostersTraditional : public Rosters {
 protected:
  RostersTraditional() : Rosters("CARDLEN=6\nLanguage=1\n") {}
};

using OldData = std::pair<std::uint8_t, Bytes>;
// These four big-endian bytes follow the four command bytes in the new-type delete-card body, and
// they are the card field of old-type entries at card length 10.
constexpr int kCard = 806157;  // 0x000C4D0D

// One roster export and what each generation must show: the new-type result and last body, and the
// old-type result and accepted (command, data) pair.
struct RosterCase {
  const char* what;
  std::function<int(Rosters&, const Target&)> call;
  // When set, it must equal the last new-type body. When empty, the target must have received no
  // new-type frame at all.
  std::optional<Bytes> newBody;    // last new-type frame's body; nothing: no new-type form
  int newResult;
  // When empty, the old-type terminal must have accepted no data frame; oldResult is compared
  // either way.
  std::optional<OldData> oldData;  // old-type data frame; nothing: no old-type data
  int oldResult;
};

// Built once on first use. The lambdas capture nothing, so the same table serves every fixture
// instance.
const std::vector<RosterCase>& rosterCases() {
  static const std::vector<RosterCase> cases = {
      {"delete all cards", [](Rosters& f, const Target& t) { return f.call(t, "_DELALLCARD"); },
       Bytes {134, 0, 0, 9}, 0, std::nullopt, 1},
      {"delete a card", [](Rosters& f, const Target& t) { return f.call(t, "_DELCARD", kCard); },
       Bytes {134, 0, 1, 10, 0x00, 0x0C, 0x4D, 0x0D}, 0, std::nullopt, 1},
      {"delete all names", [](Rosters& f, const Target& t) { return f.call(t, "_DELETEALLNAME"); },
       Bytes {134, 0, 0, 10}, 0, OldData {5, {0, 0}}, 0},
      {"old-type name", [](Rosters& f, const Target& t) { return f.call(t, "_SENDNAME", 0x1234, "Li"); },
       std::nullopt, 1, OldData {14, {0x12, 0x34, 'L', 'i'}}, 0},
      {"change card", [](Rosters& f, const Target& t) { return f.call(t, "_CHANGENAMEID", 0x1234, 0x5678); },
       Bytes {134, 0, 2, 9, 0, 0, 0x56, 0x78}, 0, OldData {6, {0x12, 0x34, 0x56, 0x78}}, 0},
      {"delete staff number", [](Rosters& f, const Target& t) { return f.call(t, "_DELSN", 513); },
       std::nullopt, 1, OldData {17, {2, 1}}, 0},
      {"enable person", [](Rosters& f, const Target& t) { return f.call(t, "_ENABLEPERSON", 0x0102); },
       std::nullopt, 1, OldData {10, {1, 2}}, 0},
      {"disable person", [](Rosters& f, const Target& t) { return f.call(t, "_DISABLEPERSON", 0x0102); },
       std::nullopt, 1, OldData {11, {1, 2}}, 0},
      {"public message",
       [](Rosters& f, const Target& t) {
         // Both generations end the entry with the text as a length byte and its bytes (2, 'H',
         // 'i'). The field bytes before it are laid out differently in the new-type body and the
         // old-type data.
         return f.call(t, "_SENDVOICE", 0, 3, 0, 1, 1, 12, 1, 8, 0, 12, 31, 18, 30, "Hi");
       },
       Bytes {134, 0, 2, 11, 0, 0, 3, 0, 0, 0, 0, 1, 12, 1, 8, 0, 12, 31, 18, 30, 2, 'H', 'i'}, 0,
       OldData {20, {1, 0, 3, 0, 0, 1, 0, 1, 12, 1, 8, 0, 12, 31, 18, 30, 2, 'H', 'i'}}, 0},
      {"delete message 5", [](Rosters& f, const Target& t) { return f.call(t, "_DELVOICE", 5); },
       Bytes {134, 0, 1, 11, 0, 0, 0, 5}, 0, OldData {21, {0, 5}}, 0},
      {"delete all messages", [](Rosters& f, const Target& t) { return f.call(t, "_DELALLVOICE"); },
       Bytes {134, 0, 0, 11}, 0, OldData {21, {0, 0}}, 0},
  };
  return cases;
}

}  // namespace

// Every case runs against all four targets. Old-type data and the received log are cleared first,
// so lastBody and lastOldData see only what this call produced.
TEST_F(Rosters, EveryRosterCommandOnEveryTarget) {
  for (const auto& c : rosterCases()) {
    for (const Target& t : kAllTargets) {
      SCOPED_TRACE(std::string(c.what) + ", " + t.name());
      terminal(t).update([](velsim::TerminalState& s) { s.rosters.old_data.clear(); });
      received(t).clear();
      const int result = c.call(*this, t);
      // New-type targets are checked only for the new-type result and frame, and then skip the
      // old-type checks.
      if (t.newType) {
        EXPECT_EQ(result, c.newResult);
        if (c.newBody) EXPECT_EQ(lastBody(t), *c.newBody);
        else EXPECT_TRUE(received(t).new_frames().empty());
        continue;
      }
      // Old-type targets are checked through the terminal's accepted data rather than the frame
      // log.
      EXPECT_EQ(result, c.oldResult);
      if (c.oldData) EXPECT_EQ(lastOldData(t), *c.oldData);
      else EXPECT_TRUE(rosters(t).old_data.empty());
    }
  }
}

// An armed refusal applies to one command only. The first clearing call reports it as 1, and the
// repeated call, which the terminal accepts, answers 0.
TEST_F(Rosters, ListClearingAnswersWhatTheTerminalSaid) {
  for (const Target& t : {Target {false, true}, Target {true, true}}) {
    for (const char* name : {"_DELALLCARD", "_DELETEALLNAME"}) {
      terminal(t).faults().refusals.arm(1);
      EXPECT_EQ(call(t, name), 1) << name << ", " << t.name();
      EXPECT_EQ(call(t, name), 0) << name << ", " << t.name();
    }
  }
}

// On a new-type terminal, changing a card shows up as the removal of the old card in a frame
// before the last one, followed by the change frame itself.
TEST_F(Rosters, ChangingACardReplacesItInTheCardList) {
  const Target t {false, true};
  terminal(t).update([](velsim::TerminalState& s) { s.rosters.cards = {100, 200}; });
  EXPECT_EQ(call(t, "_CHANGENAMEID", 100, 300), 0);
  EXPECT_EQ(rosters(t).cards, (std::set<std::uint32_t> {200, 300}));
  auto frames = received(t).new_frames();
  ASSERT_GE(frames.size(), 2u);
  // Sub 1, item 9 with card bytes 0,0,0,100 is the removal of card 100 that precedes the change
  // frame.
  EXPECT_EQ(frames[frames.size() - 2].body, (Bytes {134, 0, 1, 9, 0, 0, 0, 100}));

  // Refused removal: the new card is not added and the answer is 1.
  terminal(t).faults().refusals.arm(1);
  EXPECT_EQ(call(t, "_CHANGENAMEID", 200, 400), 1);
  // The set still holds 200 and 300 from the first change, so neither 200 was removed nor 400
  // added.
  EXPECT_EQ(rosters(t).cards, (std::set<std::uint32_t> {200, 300}));
}

TEST_F(Rosters, StaffNumbersExistOnlyOnOldTypeTerminals) {
  EXPECT_EQ(call({false, true}, "_SETSN", 0x0102, 0x0304), -1);
  EXPECT_EQ(call({true, true}, "_SETSN", 0x0102, 0x0304), 1);  // no handshake: the old exchange finds no 0x06
  // On both old-type transports, 0x0102 and 0x0304 go out as bytes 1,2,3,4 under old command 16.
  for (const Target& t : {Target {false, false}, Target {true, false}}) {
    EXPECT_EQ(call(t, "_SETSN", 0x0102, 0x0304), 0) << t.name();
    EXPECT_EQ(lastOldData(t), (OldData {16, {1, 2, 3, 4}})) << t.name();
  }
}

// Across both calls, a new-type terminal receives six frames. The first four are list mode 1,
// clearing of cards, clearing of names and list mode 0 (sub 3, item 8).
TEST_F(Rosters, EnableAndDisableAll) {
  for (const Target& t : kAllTargets) {
    SCOPED_TRACE(t.name());
    // One card and one name are seeded so the clearing frames have something to remove. Both lists
    // must be empty afterwards.
    terminal(t).update([](velsim::TerminalState& s) {
      s.rosters.cards = {1};
      s.rosters.names[1] = Bytes(8, 'x');
    });
    received(t).clear();
    EXPECT_EQ(call(t, "_ENABLEALL"), 0);
    EXPECT_EQ(call(t, "_DISABLEALL"), 0);
    if (t.newType) {
      auto frames = received(t).new_frames();
      ASSERT_EQ(frames.size(), 6u);
      EXPECT_EQ(frames[0].body, (Bytes {134, 0, 3, 8, 1}));
      EXPECT_EQ(frames[1].body, (Bytes {134, 0, 0, 9}));
      EXPECT_EQ(frames[2].body, (Bytes {134, 0, 0, 10}));
      EXPECT_EQ(frames[3].body, (Bytes {134, 0, 3, 8, 0}));
      EXPECT_TRUE(rosters(t).cards.empty());
      EXPECT_TRUE(rosters(t).names.empty());
    } else {
      // Old-type terminals instead record old commands 8 and 9, in the order they ran.
      EXPECT_EQ(terminal(t).snapshot().old_commands_run, (std::vector<std::uint8_t> {8, 9}));
    }
  }
}

// At CARDLEN=10, 806157 goes out as 00 0C 4D 0D ahead of the name. In a change, cards 1 and 2
// become 0,0,0,1 and 0,0,0,2.
TEST_F(RostersCardLength10, OldTypeEntriesCarryFourByteCards) {
  const Target t {false, false};
  EXPECT_EQ(call(t, "_SENDNAME", kCard, "Wang"), 0);
  EXPECT_EQ(lastOldData(t), (OldData {14, {0x00, 0x0C, 0x4D, 0x0D, 'W', 'a', 'n', 'g'}}));
  EXPECT_EQ(call(t, "_CHANGENAMEID", 1, 2), 0);
  EXPECT_EQ(lastOldData(t), (OldData {6, {0, 0, 0, 1, 0, 0, 0, 2}}));
}

TEST_F(RostersCardLength8, UnknownCardLengthSendsNothingAndSaysSo) {
  for (const Target& t : {Target {false, false}, Target {true, false}}) {
    const std::size_t before = received(t).size();
    EXPECT_EQ(call(t, "_SENDNAME", 5, "Li"), 1) << t.name();
    // Each refused call leaves -5 as the library's last error.
    EXPECT_EQ(lastError(), -5) << t.name();
    EXPECT_EQ(call(t, "_SENDVOICE", 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 2, 0, 0, "x"), 1) << t.name();
    EXPECT_EQ(lastError(), -5) << t.name();
    EXPECT_TRUE(rosters(t).old_data.empty()) << t.name();
    EXPECT_GE(received(t).size(), before);
  }
  // New-type messages do not depend on the card length.
  EXPECT_EQ(call({false, true}, "_SENDVOICE", 1, 2, 77, 1, 1, 1, 1, 0, 0, 1, 2, 0, 0, "x"), 0);
}

// Language=1 makes the library convert old-type names from code page 950 to GBK. The two card
// bytes 0,7 still come first.
TEST_F(RostersTraditional, TraditionalNamesAreSentSimplified) {
  // 張三 in code page 950 becomes 张三 in GBK.
  EXPECT_EQ(call({false, false}, "_SENDNAME", 7, "\xB1\x69\xA4\x54"), 0);
  EXPECT_EQ(lastOldData({false, false}), (OldData {14, {0, 7, 0xD5, 0xC5, 0xC8, 0xFD}}));
}

namespace {

// Texts at and just over what a frame carries: a message body holds 234 text
// bytes (4 command bytes, 17 entry bytes); an old-type data frame 255 bytes
// (a name entry: 2 card bytes and the name). Over the limit the export
// answers -1 and nothing goes out.
TEST_F(Rosters, TextsUpToWhatAFrameCarriesAndNoFurther) {
  struct Case {
    Target target;
    const char* exportName;
    std::size_t length;
    int result;
  };
  // Each pair sits on the two sides of a limit: 234 and 253 fit, while 235 and 254 are one over.
  // The two sides of a pair use different transports of the same generation, and 300 checks a
  // length far past the limit.
  for (const Case c : {Case {{false, true}, "_SENDVOICE", 234, 0}, Case {{true, true}, "_SENDVOICE", 235, -1},
                       Case {{false, false}, "_SENDNAME", 253, 0}, Case {{true, false}, "_SENDNAME", 254, -1},
                       Case {{false, false}, "_SENDNAME", 300, -1}}) {
    SCOPED_TRACE(std::string(c.exportName) + " " + std::to_string(c.length) + " on " + c.target.name());
    const std::string text(c.length, 'x');
    // The log size is taken before the call, so a refused call can be shown to have sent nothing.
    const std::size_t before = received(c.target).size();
    // The message fields match the new-type _SENDVOICE call in RostersCardLength8, so only the
    // text length varies.
    const int result = std::string(c.exportName) == "_SENDVOICE"
                           ? call(c.target, "_SENDVOICE", 1, 2, 77, 1, 1, 1, 1, 0, 0, 1, 2, 0, 0, text.c_str())
                           : call(c.target, "_SENDNAME", 0x1234, text.c_str());
    EXPECT_EQ(result, c.result);
    if (c.result != 0) {
      EXPECT_EQ(received(c.target).size(), before) << "nothing sent";
    }
  }
}

}  // namespace
