// The consumption card record ("new IC card"): a directory sector n and a
// data sector a, three blocks each, built from the caller's fields and
// read back into them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pellowif/ic_cards/card_blocks.h"

namespace pellowif::ic_cards {

struct NewCard {
  int n = 0;                 // directory sector 0..15
  int a = 0;                 // data sector 1..15, not n
  std::string cardNumber;    // decimal, at most 16777215
  std::string name;          // at most 8 characters
  std::string number6;       // 6 decimal digits
  long long value24 = 0;
  long long byteValue = 0;
  std::string date1;         // YYMMDD
  std::string date2;         // YYMMDD
  std::string hexText;       // at most 32 hex digits, even length
  long long value16a = 0;
  long long nibble = 0;
  long long value16b = 0;
  long long value16c = 0;
  std::string dateTime;      // YYMMDDhhmm
  long long nibble2 = 0;
  long long value20 = 0;
  long long value5 = 0;
  long long nibble3 = 0;
  unsigned long long value32 = 0;
  std::string dateHour;      // YYMMDDhh
  long long u = 0;
};

// Blocks 4n, 4n + 1, 4n + 2, 4a, 4a + 1, 4a + 2.
using NewCardBlocks = std::array<Block, 6>;

// The result code (PW_NEWCARD_*) for the fields; PW_NEWCARD_OK when valid.
int checkNewCard(const NewCard& card);
// The six blocks of a valid card; nothing when a field does not parse.
std::optional<NewCardBlocks> newCardBlocks(const NewCard& card);

// Checks the directory block 4n + 1: PW_NEWCARD_OK or a PW_NEWCARD_READ_* code.
int checkDirectoryBlock(const Block& block);
// The fields of the six blocks as ReadNewICCard reports them.
struct NewCardRead {
  int a = 0;
  std::string cardNumber, name, number6, date1, date2, hexText, dateTime, dateHour;
  long long value24 = 0, byteValue = 0, value16a = 0, nibble = 0, value16b = 0, value16c = 0, nibble2 = 0,
            value20 = 0, value5 = 0, nibble3 = 0, u = 0;
  unsigned long long value32 = 0;
};
// PW_NEWCARD_OK and the fields, or a PW_NEWCARD_READ_* code.
int readNewCardBlocks(const NewCardBlocks& blocks, NewCardRead& out);

}  // namespace pellowif::ic_cards
