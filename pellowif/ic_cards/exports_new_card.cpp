// Exports for the consumption card record: its six blocks in a directory
// sector and a data sector.
#include <chrono>
#include <thread>

#include "pellowif/export.h"
#include "pellowif/ic_cards/new_card.h"
#include "pellowif/library_state.h"
#include "pellowif/out_text.h"
#include "pellowif/slot_table.h"

using namespace pellowif;
using namespace pellowif::ic_cards;

namespace {

// Each of the six block reads sleeps this long first, so a full read takes at least 300 ms.
constexpr auto kPauseBeforeRead = std::chrono::milliseconds(50);
constexpr int kSectors = 16;

// The slot of an open handle; else the library-wide last error.
bool openHandle(int handle) {
  // A handle with no slot sets the library-wide last error, and both exports then return
  // PW_NEWCARD_BAD_SECTORS, the same code a bad sector pair gives.
  if (slotForLine(handle) != nullptr) return true;
  lib().settings.lastError = PW_ERR_IC_HANDLE;
  return false;
}

// Blocks 0..2 of sector n, then blocks 0..2 of sector a; the last block of each sector is never
// included. With n = 2 and a = 5 this gives 8, 9, 10, 20, 21, 22.
std::array<int, 6> blockNumbers(int n, int a) { return {4 * n, 4 * n + 1, 4 * n + 2, 4 * a, 4 * a + 1, 4 * a + 2}; }

// A field into the caller's variable, when one is given; every field fits its type.
template <typename To, typename From>
void put(To* out, From value) {
  // A null pointer skips the field, so callers pass only the outputs they want.
  if (out != nullptr) *out = static_cast<To>(value);
}

}  // namespace

PW_EXPORT int WriteNewICCard(int handle, int n, int a, const char* cardNumber, const char* name, const char* number6,
                             int value24, int byteValue, const char* date1, const char* date2, const char* hexText,
                             int value16a, int nibble, int value16b, int value16c, const char* dateTime,
                             int nibble2, int value20, int value5, int nibble3, unsigned int value32,
                             const char* dateHour, int u) {
  // Building the record and every check run inside guarded, with PW_NEWCARD_BAD_SECTORS as its
  // second argument.
  return guarded([&] {
    const NewCard card{.n = n,
                       .a = a,
                       .cardNumber = textOf(cardNumber),
                       .name = textOf(name),
                       .number6 = textOf(number6),
                       .value24 = value24,
                       .byteValue = byteValue,
                       .date1 = textOf(date1),
                       .date2 = textOf(date2),
                       .hexText = textOf(hexText),
                       .value16a = value16a,
                       .nibble = nibble,
                       .value16b = value16b,
                       .value16c = value16c,
                       .dateTime = textOf(dateTime),
                       .nibble2 = nibble2,
                       .value20 = value20,
                       .value5 = value5,
                       .nibble3 = nibble3,
                       .value32 = value32,
                       .dateHour = textOf(dateHour),
                       .u = u};
    if (!openHandle(handle)) return int{PW_NEWCARD_BAD_SECTORS};
    // The code of the first failing field is returned before any block is built. After a pass,
    // newCardBlocks can fail only while converting text, and that is reported as
    // PW_NEWCARD_BAD_VALUE.
    if (const int code = checkNewCard(card); code != PW_NEWCARD_OK) return code;
    const auto blocks = newCardBlocks(card);
    if (!blocks) return int{PW_NEWCARD_BAD_VALUE};
    return onLine(handle, int{PW_NEWCARD_BAD_SECTORS}, [&](PortSlot& slot) {
      const auto numbers = blockNumbers(n, a);
      // Directory block i, then data block i.
      for (std::size_t i = 0; i < 3; ++i) {
        // With n = 2 and a = 5 the writes go to blocks 8, 20, 9, 21, 10, 22 in that order.
        for (std::size_t j : {i, i + 3}) {
          // Only n = 0 reaches block 0, and checkNewCard refuses hex text in sector 0, so the
          // skipped text block holds no data from the caller.
          if (numbers[j] == 0) continue;  // block 0 of the card is never written
          // A failed write stops the loop; blocks written before it stay on the card.
          if (!writeBlock(slot, (*blocks)[j], numbers[j])) return int{PW_NEWCARD_WRITE_FAILED};
        }
      }
      return int{PW_NEWCARD_OK};
    });
  }, int{PW_NEWCARD_BAD_SECTORS});
}

PW_EXPORT int ReadNewICCard(int handle, int n, int* a, char* cardNumber, char* name, char* number6, int* value24,
                            int* byteValue, char* date1, char* date2, char* hexText, int* value16a, int* nibble,
                            int* value16b, int* value16c, char* dateTime, int* nibble2, int* value20, int* value5,
                            int* nibble3, unsigned int* value32, char* dateHour, int* u) {
  if (!openHandle(handle)) return PW_NEWCARD_BAD_SECTORS;
  // Only n is checked here; the data sector comes from the card.
  if (n < 0 || n >= kSectors) return PW_NEWCARD_READ_BAD_SECTOR;
  return onLine(handle, int{PW_NEWCARD_BAD_SECTORS}, [=](PortSlot& slot) {
    NewCardBlocks blocks{};
    auto read = [&](std::size_t index, int number) {
      std::this_thread::sleep_for(kPauseBeforeRead);
      const auto bytes = readBlock(slot, number);
      // Indices 0..2 are filled from sector n and 3..5 from the data sector, the order
      // NewCardBlocks uses.
      if (bytes) blocks[index] = *bytes;
      return bytes.has_value();
    };
    for (std::size_t i = 0; i < 3; ++i) {
      if (!read(i, 4 * n + static_cast<int>(i))) return int{PW_NEWCARD_READ_FAILED};
    }
    // Directory block 4n + 1 is checked before its byte 0 chooses the data sector, so that sector
    // is 1..15 and its blocks stay on the card: byte 0 = 5 reads blocks 20, 21, 22.
    if (const int code = checkDirectoryBlock(blocks[1]); code != PW_NEWCARD_OK) return code;
    const int dataSector = blocks[1][0];
    for (std::size_t i = 0; i < 3; ++i) {
      if (!read(3 + i, 4 * dataSector + static_cast<int>(i))) return int{PW_NEWCARD_READ_FAILED};
    }
    NewCardRead card;
    // All six blocks are decoded and checked before any output is touched, so a failing code
    // leaves every caller buffer as it was.
    if (const int code = readNewCardBlocks(blocks, card); code != PW_NEWCARD_OK) return code;
    put(a, card.a);
    // Text fields are copied with fixed limits; the hex text has its own limit.
    copyOut(cardNumber, card.cardNumber, PW_NEWCARD_TEXT);
    copyOut(name, card.name, PW_NEWCARD_TEXT);
    copyOut(number6, card.number6, PW_NEWCARD_TEXT);
    put(value24, card.value24);
    put(byteValue, card.byteValue);
    copyOut(date1, card.date1, PW_NEWCARD_TEXT);
    copyOut(date2, card.date2, PW_NEWCARD_TEXT);
    copyOut(hexText, card.hexText, PW_NEWCARD_HEX_TEXT);
    put(value16a, card.value16a);
    put(nibble, card.nibble);
    put(value16b, card.value16b);
    put(value16c, card.value16c);
    copyOut(dateTime, card.dateTime, PW_NEWCARD_TEXT);
    put(nibble2, card.nibble2);
    put(value20, card.value20);
    put(value5, card.value5);
    put(nibble3, card.nibble3);
    put(value32, card.value32);
    copyOut(dateHour, card.dateHour, PW_NEWCARD_TEXT);
    put(u, card.u);
    return int{PW_NEWCARD_OK};
  });
}
