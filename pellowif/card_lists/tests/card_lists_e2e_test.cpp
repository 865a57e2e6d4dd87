// The card-list exports end to end against simulated clocks: single cards
// reaching the clock's lists, whole lists read back from its memories in
// batches, registered lists, and broadcasts to every clock on a line.
#include <algorithm>
#include <set>

#include "clock_sim_fixture.h"
#include "sim/clock/card_field.h"
#include "sim/clock/card_lists/stored_lists.h"
#include "sim/clock/tcp_endpoint.h"

namespace pellowif_e2e {
namespace {

namespace lists = velsim::clocks::card_lists;
using velsim::clocks::CardList;
using velsim::clocks::ClockState;

// The networked clocks of these tests listen on 127.0.12.N.
std::string lanAddress(int host) { return "127.0.12." + std::to_string(host); }

// The card field text a reader of `model` stores for card `n`.
std::string fieldOf(unsigned model, std::uint64_t n) {
  return velsim::clocks::field_text(velsim::clocks::card_field_for(velsim::clocks::usual_model(model), n));
}

// Cards 1..count straight into the clock's memory, list data = n's low bytes.
void loadDirectly(ClockDevice& clock, CardList list, unsigned count) {
  clock.update([&](ClockState& s) {
    for (unsigned n = 1; n <= count; ++n) {
      const auto field = velsim::clocks::card_field_for(s.model, n);
      const lists::ListData data{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0xA0, 0, 0, 0x5B};
      ASSERT_TRUE(lists::add_card(s, list, field, data));
    }
  });
}

using BatchRead = decltype(::BatchReadAllowedCard);

class CardLists : public ClockSimFixture {
 protected:
  // A networked clock of model 547 at 127.0.12.host, called: the handle.
  int lanClock(int host, std::shared_ptr<ClockDevice> c) {
    lanClock_ = c;
    endpoint_ = std::make_unique<velsim::clocks::TcpEndpoint>(lanAddress(host), c);
    start({clock(547, 1)});
    PW(SelectCommStyle)(PW_STYLE_TCP);
    const int s = PW(OpenClientSocket)(lanAddress(host).c_str(), 5005);
    EXPECT_GT(s, 0);
    EXPECT_TRUE(PW(CallClock)(s, static_cast<int>(c->id())));
    return s;
  }

  BatchRead* reader(CardList list) {
    switch (list) {
      case CardList::Allowed:
        return PW(BatchReadAllowedCard);
      case CardList::Black:
        return PW(BatchReadBlackCard);
      default:
        return PW(BatchReadDoorPassCard);
    }
  }

  std::shared_ptr<ClockDevice> lanClock_;
  std::unique_ptr<velsim::clocks::TcpEndpoint> endpoint_;
};

// What a batch read gave: the card numbers and whether every entry's list
// data is the one loaded for its number (zeros for the black list).
struct Read {
  std::set<unsigned long long> numbers;
  bool dataRight = true;
};

Read examine(const std::vector<CardListEntry>& entries, int count, bool withData) {
  Read read;
  for (int i = 0; i < count; ++i) {
    const auto& e = entries[static_cast<std::size_t>(i)];
    const unsigned long long n = std::stoull(std::string(e.card, strnlen(e.card, sizeof e.card)));
    read.numbers.insert(n);
    const std::array<uint8_t, 6> expected =
        withData ? std::array<uint8_t, 6>{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0xA0, 0, 0, 0x5B}
                 : std::array<uint8_t, 6>{};
    if (!std::equal(expected.begin(), expected.end(), e.data)) read.dataRight = false;
  }
  return read;
}

TEST_F(CardLists, TenThousandAllowedCardsReadBackWhole) {
  auto c = clock(547, 3);
  loadDirectly(*c, CardList::Allowed, 10000);
  const int s = lanClock(1, c);
  std::vector<CardListEntry> entries(10001);
  entries.back().card[0] = 'x';  // past the room given: never written
  int count = 10000;
  std::vector<int> percents;
  static std::vector<int>* seen = nullptr;
  seen = &percents;
  PW_LIST_PROGRESS progress = [](int zero, int, int percent) {
    if (zero == 0) seen->push_back(percent);
  };
  ASSERT_TRUE(PW(BatchReadAllowedCard)(s, entries.data(), 0, &count, progress));
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(entries.back().card[0], 'x');
  const Read read = examine(entries, count, true);
  EXPECT_EQ(read.numbers.size(), 10000u);
  EXPECT_EQ(*read.numbers.begin(), 1u);
  EXPECT_EQ(*read.numbers.rbegin(), 10000u);
  EXPECT_TRUE(read.dataRight);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(CardLists, EachListReadsBackInBatchesNeverPastTheRoom) {
  auto c = clock(547, 3);
  for (CardList list : {CardList::Allowed, CardList::Black, CardList::DoorPass}) loadDirectly(*c, list, 10000);
  const int s = lanClock(2, c);
  std::vector<int> events;
  static std::vector<int>* seen = nullptr;
  seen = &events;
  ASSERT_TRUE(PW(ERAsyncSelect)(s, [](void*, int event, intptr_t w) { seen->push_back(event * 1000 + static_cast<int>(w)); },
                                nullptr, PW_EVENT_LIST_PAGE));
  for (CardList list : {CardList::Allowed, CardList::Black, CardList::DoorPass}) {
    SCOPED_TRACE(static_cast<int>(list));
    std::vector<CardListEntry> entries(41);
    entries[40].card[0] = 'x';
    int count = 40;
    events.clear();
    ASSERT_TRUE(reader(list)(s, entries.data(), 0, &count, nullptr));
    EXPECT_EQ(count, 40);
    EXPECT_EQ(entries[40].card[0], 'x');
    const Read read = examine(entries, count, list != CardList::Black);
    EXPECT_EQ(read.numbers.size(), 40u);
    EXPECT_TRUE(read.dataRight);
    ASSERT_FALSE(events.empty());  // no callback: event 7 per page
    EXPECT_EQ(events.front() / 1000, PW_EVENT_LIST_PAGE);
  }
}

TEST_F(CardLists, EmptyBucketsAndFreeEntriesAreSkipped) {
  auto c = clock(547, 3);
  loadDirectly(*c, CardList::Black, 3);  // cards 1, 2, 3: buckets 1, 2, 3
  c->update([](ClockState& s) {
    auto& mem = s.memory;
    using velsim::clocks::MemoryKind;
    // Bucket 2 names page 4096: no page. Card 3's entry is freed.
    velsim::clocks::memory::write_byte(mem, MemoryKind::Eeprom, 1536 + 4, 0x00);
    velsim::clocks::memory::write_byte(mem, MemoryKind::Eeprom, 1536 + 5, 0x10);
    const auto at = s.card_lists.black.entries.at(fieldOf(547, 3));
    velsim::clocks::memory::write_byte(mem, MemoryKind::Flash, at + 7, 0xFF);
  });
  const int s = lanClock(3, c);
  std::vector<CardListEntry> entries(10);
  int count = 10;
  ASSERT_TRUE(PW(BatchReadBlackCard)(s, entries.data(), 0, &count, nullptr));
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(entries[0].card, "00001");
}

TEST_F(CardLists, AFailedMemoryReadLeavesTheCountAsItWas) {
  auto c = clock(547, 3);
  loadDirectly(*c, CardList::Allowed, 20);
  const int s = lanClock(4, c);
  c->faults().error_replies.arm(1);
  std::vector<CardListEntry> entries(30);
  int count = 30;
  EXPECT_FALSE(PW(BatchReadAllowedCard)(s, entries.data(), 0, &count, nullptr));
  EXPECT_EQ(count, 30);
}

TEST_F(CardLists, CardsLoadedThroughTheLibraryReadBack) {
  auto c = clock(547, 3);
  const int s = lanClock(5, c);
  ASSERT_TRUE(PW(SetCardStyle)(1));  // cards given as field texts
  // 100 * (99 - j) + j: b1 + b0 = 0x99, all in one bucket over three pages.
  for (unsigned j = 0; j < 48; ++j) {
    char text[13];
    std::snprintf(text, sizeof text, "%02X0000000000", j);
    ASSERT_TRUE(PW(SetAllowedCard)(s, fieldOf(547, 100 * (99 - j) + j).c_str(), nullptr, text)) << j;
  }
  int saved = 0;
  ASSERT_TRUE(PW(ReadSavedAllowedClockerCardNumber)(s, &saved));
  EXPECT_EQ(saved, 48);
  std::vector<CardListEntry> entries(48);
  int count = 48;
  ASSERT_TRUE(PW(BatchReadAllowedCard)(s, entries.data(), 0, &count, nullptr));
  ASSERT_EQ(count, 48);
  for (const auto& e : entries) {
    const unsigned long long n = std::stoull(e.card);
    EXPECT_EQ(e.data[0], n % 100) << n;
    EXPECT_EQ(n / 100, 99 - n % 100) << n;
  }
}

TEST_F(CardLists, SingleCardsReachTheClocksLists) {
  start({clock(735, 1), clock(384, 2)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetCardStyle)(1));
  const std::string a = fieldOf(735, 11), b = fieldOf(735, 22);
  ASSERT_TRUE(PW(SetAllowedCard)(h, a.c_str(), nullptr, "0102"));
  ASSERT_TRUE(PW(SetAllowedCard)(h, b.c_str(), nullptr, ""));
  ASSERT_TRUE(PW(SetBlackCard)(h, a.c_str()));
  ASSERT_TRUE(PW(SetDoorPassCard)(h, "0800", "1700", b.c_str(), nullptr));
  // Without times the door-pass card goes out with its code, on order 2 too.
  ASSERT_TRUE(PW(SetDoorPassCardDE)(h, 1, a.c_str(), "AB12", 31, nullptr, nullptr, nullptr));
  ASSERT_TRUE(PW(CheckCardExists)(h, PW_CHECK_BLACK, a.c_str(), nullptr));
  EXPECT_FALSE(PW(CheckCardExists)(h, PW_CHECK_BLACK, b.c_str(), nullptr));
  char out[PW_REPLY_BUFFER] = {};
  ASSERT_TRUE(PW(CheckCardExists)(h, PW_CHECK_ALLOWED, a.c_str(), out));
  EXPECT_STREQ(out, "0102000000");
  ASSERT_TRUE(PW(CheckCardExists)(h, PW_CHECK_DOOR_PASS, a.c_str(), out));
  EXPECT_STREQ(out, "AB121F0000");  // the code and value the add carried
  ASSERT_TRUE(PW(DeleteAllowedCard)(h, a.c_str()));
  int n = -1;
  ASSERT_TRUE(PW(ReadSavedAllowedClockerCardNumber)(h, &n));
  EXPECT_EQ(n, 1);
  ASSERT_TRUE(PW(ReadSavedLockerPassCardNumber)(h, &n));
  EXPECT_EQ(n, 2);
  ASSERT_TRUE(PW(DeleteAllBlackCard)(h));
  ASSERT_TRUE(PW(ReadSavedBlackCardNumber)(h, &n));
  EXPECT_EQ(n, 0);
  ASSERT_TRUE(PW(SetAllowedCardX)(h, a.c_str(), nullptr, "", "2026-12"));
  ASSERT_TRUE(PW(GetCardListVer)(h, PW_LIST_ALLOWED, out));
  EXPECT_STREQ(out, "2026-12");

  // Order 1: the black card goes out as "CQ" with its text unchanged.
  ASSERT_TRUE(PW(UnCallClock)(h));
  ASSERT_TRUE(PW(CallClock)(h, 2));
  ASSERT_TRUE(PW(SetClockModel)(h, 384, 1.3, 1));
  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(SetBlackCard)(h, "12345"));
  EXPECT_EQ(sentAfter(mark), command("CQ12345", false));
  EXPECT_EQ(clockOnLine(2).snapshot().card_lists.order_one, (std::set<std::string>{"12345"}));
}

TEST_F(CardLists, RegisteredListsCarryTheirDayMask) {
  start({clock(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetCardStyle)(1));
  const std::string card = fieldOf(547, 77);
  const std::size_t mark = sent().size();
  ASSERT_EQ(PW(RegisiterCardList)(h, 0, (card + ",A1,B2,C3,0103").c_str()), PW_REGISTER_OK);
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("CNDAAA1C30005B2," + card + "!")));
  char out[PW_REPLY_BUFFER] = {};
  ASSERT_EQ(PW(ReadRegisiterCardList)(h, 0, card.c_str(), out), PW_REGISTER_OK);
  EXPECT_EQ(std::string(out), "A1C30005B2," + card);
  ASSERT_EQ(PW(DelRegisiterCardList)(h, 0, nullptr), PW_REGISTER_OK);
  EXPECT_EQ(PW(ReadRegisiterCardList)(h, 0, card.c_str(), out), PW_REGISTER_FAILED);
}

// Each broadcast event's count, in order.
std::vector<intptr_t>* broadcastEvents = nullptr;
void noteBroadcast(void*, int event, intptr_t count) {
  if (event == PW_EVENT_BROADCAST_CARD) broadcastEvents->push_back(count);
}

TEST_F(CardLists, ABroadcastLoadsEveryClockOnTheLine) {
  // Clocks of order 3: their frames carry check bytes, so a frame that
  // follows another at once is never taken for the other's check byte.
  start({clock(547, 1), clock(547, 2), clock(547, 3)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetCardStyle)(1));
  std::vector<intptr_t> events;
  broadcastEvents = &events;
  ASSERT_TRUE(PW(ERAsyncSelect)(h, noteBroadcast, nullptr, PW_EVENT_BROADCAST_CARD));
  struct Case {
    int kind;
    int mode;
    CardList list;
  };
  for (const Case& k : {Case{2, 1, CardList::Allowed}, Case{3, 2, CardList::Black}, Case{1, 1, CardList::DoorPass}}) {
    SCOPED_TRACE(k.kind);
    loadDirectly(clockOnLine(2), k.list, 1);  // cleared by the broadcast
    int staged = 0;
    for (unsigned n = 100; n < 130; ++n) {
      ASSERT_TRUE(PW(BroadCastAllCard)(h, nullptr, k.kind, 0, fieldOf(547, n).c_str(), "", "0304", "08001730",
                                       &staged, 0));
    }
    EXPECT_EQ(staged, 30);
    int loaded = 0;
    events.clear();
    ASSERT_TRUE(PW(BroadCastAllCard)(h, nullptr, k.kind, k.mode, nullptr, nullptr, nullptr, nullptr, &loaded, 1));
    EXPECT_EQ(loaded, 30);
    ASSERT_EQ(events.size(), 30u);
    EXPECT_EQ(events.back(), 30);
    for (unsigned id = 1; id <= 3; ++id) {
      const auto state = clockOnLine(id).snapshot();
      const auto& on = state.card_lists.list(k.list).entries;
      EXPECT_EQ(on.size(), 30u) << id;
      EXPECT_TRUE(on.contains(fieldOf(547, 100))) << id;
      EXPECT_FALSE(on.contains(fieldOf(547, 1))) << id;
    }
  }
  // The door-pass cards carry the first four digits of each half of the time mask.
  const auto s = clockOnLine(3).snapshot();
  const auto data = lists::find_card(s, CardList::DoorPass, *lists::field_of(fieldOf(547, 100)));
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)[0], 0x00);
  EXPECT_EQ((*data)[1], 0x00);
  // 08:00..17:30: mask "00007FFFD000", halves "00007F" and "FFD000".
  EXPECT_EQ((*data)[2], 0xFF);
  EXPECT_EQ((*data)[3], 0xD0);
}

TEST_F(CardLists, ABroadcastRefusedAtItsFirstStepSendsNothingMore) {
  start({clock(735, 1), clock(735, 2)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetCardStyle)(1));
  loadDirectly(clockOnLine(2), CardList::Allowed, 1);
  int staged = 0;
  for (unsigned n = 100; n < 105; ++n) {
    ASSERT_TRUE(PW(BroadCastAllCard)(h, nullptr, 2, 0, fieldOf(735, n).c_str(), "", "", "", &staged, 0));
  }
  for (auto id : {1u, 2u}) {
    clockOnLine(id).update([](ClockState& s) { s.refused_commands.insert("ESP"); });
  }
  std::size_t mark = sent().size();
  int loaded = 0;
  EXPECT_FALSE(PW(BroadCastAllCard)(h, nullptr, 2, 1, nullptr, nullptr, nullptr, nullptr, &loaded, 0));
  EXPECT_TRUE(lineStaysQuiet(sent().size()));
  EXPECT_EQ(text_of(sentAfter(mark)), text_of(command("ESP4", false)));
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(clockOnLine(2).snapshot().card_lists.allowed.entries.size(), 1u);

  // The staged cards are gone: the next broadcast clears the list and loads nothing.
  for (auto id : {1u, 2u}) {
    clockOnLine(id).update([](ClockState& s) { s.refused_commands.clear(); });
  }
  mark = sent().size();
  EXPECT_TRUE(PW(BroadCastAllCard)(h, nullptr, 2, 1, nullptr, nullptr, nullptr, nullptr, &loaded, 0));
  EXPECT_EQ(text_of(sentAfter(mark)), text_of(velsim::clocks::testing::concat(command("ESP4", false), command("CHB", false))));
  EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace pellowif_e2e
