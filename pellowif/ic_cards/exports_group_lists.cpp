// Exports for group lists (the station byte, the 256-bit group-check mask
// and the group block of a card) and the card-information record.
#include "pellowif/capabilities.h"
#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/ic_cards/card_info.h"
#include "pellowif/ic_cards/number_lists.h"
#include "pellowif/maintenance.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::ic_cards;

namespace {

// Both reads below pass this same value to the capabilities guard, so the station byte and the
// mask are gated alike.
constexpr int kGroupBit = 27;
// Stations run 0..16 inclusive; 17 is refused before the line is touched.
constexpr int kHighestStation = 16;
// The mask lies in the EEPROM as two 16-byte halves, read at 0x0140 and 0x0150.
constexpr long long kMaskAddress = 0x0140;
constexpr long long kMaskHalf = 16;

// Mask bytes `from + 15` down to `from` as hex.
std::string halfOfMask(const GroupMask& mask, std::size_t from) {
  std::string text;
  // Counting i down from from + 15 sends the highest byte first: for "1,3-5" byte 0 is 0x3A (bits
  // 1, 3, 4, 5), and it comes out as the last two digits of the low half.
  for (std::size_t i = from + 16; i-- > from;) text += hex::byte(mask[i]);
  return text;
}

// Four blocks per sector: sector 6 gives blocks 25 and 26 for offsets 1 and 2.
int sectorBlock(int sector, int offset) { return 4 * sector + offset; }

}  // namespace

PW_EXPORT BOOL WriteGroupByteStation(int handle, int value) {
  // The range is checked before onLine, so a refused value sends nothing.
  if (value < 0 || value > kHighestStation) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // The value fits one byte and goes out as two hex digits, so 16 is sent as "CIA10".
    return exchange::waitOk(slot, "CIA" + hex::byte(static_cast<std::uint8_t>(value)), commandTimeoutMs());
  });
}

PW_EXPORT BOOL ReadGroupByteStation(int handle, int* value) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto reply = capabilities::guardedQuery(slot, kGroupBit, "CIA");
    const auto number = reply ? hex::parseNumber(*reply) : std::nullopt;
    // A missing or unparsable reply returns 0 and leaves *value as it was; a null value still
    // returns 1 when the number parsed.
    if (number && value != nullptr) *value = static_cast<int>(*number);
    return number.has_value();
  });
}

PW_EXPORT BOOL WriteGroupByteChecks(int handle, const char* list) {
  // The list is parsed before the line is used; parsing stops at a number above 255, so "1,300"
  // sets only bit 1.
  const GroupMask mask = maskOf(parseNumberList(textOf(list)));
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Bytes 0..15 go with CIB0 and bytes 16..31 with CIB1; && keeps CIB1 unsent when CIB0 fails.
    return exchange::waitOk(slot, "CIB0" + halfOfMask(mask, 0), commandTimeoutMs()) &&
           exchange::waitOk(slot, "CIB1" + halfOfMask(mask, 16), commandTimeoutMs());
  });
}

PW_EXPORT BOOL ReadGroupByteChecks(int handle, char* out, int) {
  if (out == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    GroupMask mask{};
    const bool ok = capabilities::guarded(slot, kGroupBit, [&] {
      for (long long half = 0; half < 2; ++half) {
        const auto bytes = maintenance::read(slot, maintenance::kEeprom, kMaskAddress + half * kMaskHalf);
        // One failed half fails the whole read, and nothing is copied out.
        if (!bytes) return false;
        std::copy(bytes->begin(), bytes->end(), mask.begin() + half * kMaskHalf);
      }
      return true;
    });
    if (ok) copyOut(out, listOfMask(mask));
    return ok;
  });
}

PW_EXPORT BOOL WriteCardManyGroupChecks(int handle, const char* list, int block) {
  if (!validBlock(block)) return 0;
  // Only the first 16 numbers are kept, and the rest of the block repeats the last one.
  const Block bytes = groupBlockOf(parseNumberList(textOf(list)));
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return writeBlock(slot, bytes, block); });
}

PW_EXPORT BOOL ReadCardManyGroupChecks(int handle, char* out, int, int block) {
  if (out == nullptr || !validBlock(block)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto bytes = readBlock(slot, block);
    // Adjacent equal bytes collapse, so the padding written for "2,5-7" reads back as "2,5,6,7".
    if (bytes) copyOut(out, listOfGroupBlock(*bytes));
    return bytes.has_value();
  });
}

PW_EXPORT BOOL WriteICCardInfo(int handle, const char* text, int sector) {
  // The text becomes its two blocks before the sector check, and both checks come before the line.
  const auto blocks = cardInfoBlocks(textOf(text));
  if (!blocks || !validSector(sector)) return 0;
  // Block 4·sector + 2 is written only after block 4·sector + 1 succeeded.
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    return writeBlock(slot, blocks->first, sectorBlock(sector, 1)) &&
           writeBlock(slot, blocks->second, sectorBlock(sector, 2));
  });
}

PW_EXPORT BOOL ReadICCardInfo(int handle, char* out, int sector) {
  if (out == nullptr || !validSector(sector)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto first = readBlock(slot, sectorBlock(sector, 1));
    // The second block is read only after the first one arrived; out is filled only when both
    // arrived.
    const auto second = first ? readBlock(slot, sectorBlock(sector, 2)) : std::nullopt;
    if (second) copyOut(out, cardInfoText({*first, *second}));
    return second.has_value();
  });
}
