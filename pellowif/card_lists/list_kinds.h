// The three card lists of clocks of order 2 and 3 as a table: their add,
// delete and delete-all commands, count query with its capability bit, and
// where their index lies in EEPROM. Clocks of order 1 keep one list and take
// the same three commands for every kind.
#pragma once

#include "pellowif/capabilities.h"

namespace pellowif::card_lists {

enum class ListKind { DoorPass, Allowed, Black };

struct ListCommands {
  ListKind kind;
  const char* add;        // followed by the list's add arguments
  const char* remove;     // followed by the card field text; alone it deletes all
  const char* count;      // data query: the entries as a decimal number
  int countBit;           // capability bit of the count
  int indexBase;          // EEPROM address of the list's 512-byte index
  bool reportsData;       // whether batch reads report the six list-data bytes
};

const ListCommands& commandsOf(ListKind kind);

// Order 1: add, delete one and delete all, for every kind; the card text
// travels unchanged.
inline constexpr const char* kOrderOneAdd = "CQ";
inline constexpr const char* kOrderOneDelete = "CP";
inline constexpr const char* kOrderOneClear = "CR";

// Deleting a whole list may take the clock this long.
inline constexpr int kClearTimeoutMs = 30000;

}  // namespace pellowif::card_lists
