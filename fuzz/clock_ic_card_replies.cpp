// The readers of a card reader's replies and blocks: block replies in both
// byte orders, the serial number, sector parameters, the real-time state
// of a consumption terminal, the card-information record, the consumption
// card record, the extended block, the 756 name, and the number lists a
// caller writes with the listings read back from a mask or a group block.
//
// Input: a selector byte, then the reply text (or the raw block bytes, for
// the block readers). A listing that does not parse back to its mask, or
// an output longer than its caller's room, traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/ic_cards/card_info.h"
#include "pellowif/ic_cards/card_record.h"
#include "pellowif/ic_cards/consumption.h"
#include "pellowif/ic_cards/new_card.h"
#include "pellowif/ic_cards/number_lists.h"
#include "pellowif/pellowif.h"

namespace {

namespace ic = pellowif::ic_cards;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

template <std::size_t N>
std::array<std::uint8_t, N> bytesOf(std::string_view data) {
  std::array<std::uint8_t, N> bytes{};
  std::copy_n(data.begin(), std::min(N, data.size()), bytes.begin());
  return bytes;
}

void readReplies(std::string_view reply) {
  for (int order : {1, 2, 3}) {
    const auto block = ic::blockOfReply(reply, order);
    check(!block || reply.size() == 32, "a block from a reply that is not 32 digits");
  }
  for (bool wide : {false, true}) {
    const auto serial = ic::serialOfReply(reply, wide);
    check(!serial || serial->size() < PW_IC_SERIAL_TEXT, "serial number past its room");
  }
  if (const auto parameter = ic::sectorParameterOfReply(reply)) check(parameter->size() == 5, "sector parameter");
  if (const auto state = ic::realStateOfReply(reply)) check(state->marker.size() == 6, "state marker");
}

void readBlocks(std::string_view data) {
  const auto first = bytesOf<16>(data);
  const auto second = bytesOf<16>(data.size() > 16 ? data.substr(16) : std::string_view{});
  const std::string info = ic::cardInfoText({first, second});
  check(info.size() < PW_REPLY_BUFFER, "card information past its room");

  ic::NewCardBlocks blocks{};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    blocks[i] = bytesOf<16>(data.size() > 16 * i ? data.substr(16 * i) : std::string_view{});
  }
  ic::NewCardRead card;
  if (ic::readNewCardBlocks(blocks, card) == PW_NEWCARD_OK) {
    for (const auto* text : {&card.cardNumber, &card.name, &card.number6, &card.date1, &card.date2, &card.dateTime,
                             &card.dateHour}) {
      check(text->size() < PW_NEWCARD_TEXT, "consumption card text past its room");
    }
    check(card.hexText.size() < PW_NEWCARD_HEX_TEXT, "hex text past its room");
  }

  if (const auto extension = ic::readExtension(first, second)) check(extension->pin.size() <= 6, "PIN past its room");
  check(ic::name756Text(bytesOf<8>(data)).size() <= 8, "756 name past its room");
  check(ic::listOfGroupBlock(first).size() < PW_REPLY_BUFFER, "group listing");
}

void readLists(std::string_view text) {
  const auto numbers = ic::parseNumberList(text);
  check(std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 0 && n <= 255; }), "number out of range");
  const auto mask = ic::maskOf(numbers);
  const std::string listing = ic::listOfMask(mask);
  check(ic::maskOf(ic::parseNumberList(listing)) == mask, "a mask's listing does not give the mask back");
  const auto parsedInfo = ic::cardInfoBlocks(text);
  if (parsedInfo) check(ic::cardInfoText(*parsedInfo).size() < PW_REPLY_BUFFER, "card information");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      readReplies(rest);
      break;
    case 1:
      readBlocks(rest);
      break;
    default:
      readLists(rest);
      break;
  }
  return 0;
}
