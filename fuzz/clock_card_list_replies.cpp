// The card-list readers: a whole list read back through the memory reads
// (index, chains of flash pages, entries decoded until the caller's room is
// full), the list counts, the list versions and the answer of a card check.
//
// Input: an options byte and a clock byte (clock_bytes.h), a call byte (low
// 2 bits: the call, the rest its argument), then the clock's replies
// (clock_bytes.h). Call 3 takes the replies' bytes as an index of 512 bytes
// and pages of 256 directly. More entries than the room, an entry whose
// texts are not terminated where they must be, or a count below 0 traps.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/clock_bytes.h"
#include "pellowif/card_lists/card_queries.h"
#include "pellowif/card_lists/list_pages.h"
#include "pellowif/card_lists/list_reading.h"
#include "pellowif/card_lists/single_cards.h"

namespace {

namespace cl = pellowif::card_lists;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    __builtin_trap();
  }
}

void checkEntries(const std::vector<CardListEntry>& entries, std::size_t room) {
  check(entries.size() <= room, "more entries than the room");
  for (const auto& e : entries) check(std::memchr(e.site, 0, sizeof e.site) != nullptr, "site text not terminated");
}

cl::ListKind kindOf(int argument) {
  static constexpr cl::ListKind kKinds[] = {cl::ListKind::DoorPass, cl::ListKind::Allowed, cl::ListKind::Black,
                                            cl::ListKind::Allowed};
  return kKinds[argument & 3];
}

void readDirectly(std::span<const std::uint8_t> bytes, int argument) {
  std::array<std::uint8_t, cl::kIndexBytes> index{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), index.size()), index.begin());
  const auto first = cl::firstPages(index);
  for (int page : first) check(page >= 0 && page <= cl::kLastPage, "page number out of range");
  const std::size_t room = static_cast<std::size_t>(argument) + 1;
  const pellowif::card_field::Clock clocks[] = {{0, 547, 3.1}, {1, 435, 2.0}, {1, 735, 1.3}, {3, 427, 1.0}};
  for (std::size_t at = cl::kIndexBytes; at + cl::kPageBytes <= bytes.size(); at += cl::kPageBytes) {
    const auto page = bytes.subspan(at).first<cl::kPageBytes>();
    const int next = cl::nextPage(page);
    check(next >= 0 && next <= cl::kLastPage, "next page out of range");
    for (const auto& clock : clocks) {
      std::vector<CardListEntry> entries;
      cl::takeEntries(page, clock, true, room, entries);
      checkEntries(entries, room);
    }
  }
}

void callThroughLine(velfuzz::ClockLine& line, const velfuzz::ClockInput& input) {
  auto& slot = line.slot();
  const int argument = input.argument;
  if (input.call == 0) {
    const std::size_t room = static_cast<std::size_t>(argument >> 2) + 1;
    if (const auto entries = cl::readList(slot, kindOf(argument), room, {})) checkEntries(*entries, room);
  } else if (input.call == 1) {
    if (const auto n = cl::savedCount(slot, kindOf(argument))) check(*n >= 0, "negative count");
  } else {
    (void)cl::readVersion(slot, argument & 1);
    std::string answer;
    if (cl::checkCard(slot, 1 + (argument & 1), "0000000000001234", answer)) check(answer.size() == 10, "check answer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velfuzz::runTwoBitCalls(
      data, size, [](const velfuzz::ClockInput& input) { readDirectly(input.replies, input.argument); },
      callThroughLine);
}
