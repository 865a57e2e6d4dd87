// Adding, deleting and clearing single cards of the three lists, in the
// form the clock's version order takes. Every call answers whether the
// clock said "#OK"; a card or text that cannot be sent is refused with
// nothing on the line.
#pragma once

#include <optional>
#include <string>

#include "pellowif/card_lists/list_kinds.h"
#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

struct CardArgs {
  int style = 0;
  const char* card = nullptr;
  const char* site = nullptr;
};

struct DoorPassArgs {
  CardArgs card;
  const char* code = nullptr;  // four characters
  int value = 0;               // 0..255
  const char* from = nullptr;  // the first four characters are sent
  const char* to = nullptr;
};

bool addAllowed(PortSlot& slot, const CardArgs& card, const char* text);
bool addBlack(PortSlot& slot, const CardArgs& card);
bool addDoorPass(PortSlot& slot, const DoorPassArgs& args);
bool removeCard(PortSlot& slot, ListKind kind, const CardArgs& card);
bool clearList(PortSlot& slot, ListKind kind);

// Lists of the version commands: 0 black cards, 1 allowed cards.
std::optional<std::string> readVersion(PortSlot& slot, int list);
bool writeVersion(PortSlot& slot, int list, const char* version);

}  // namespace pellowif::card_lists
