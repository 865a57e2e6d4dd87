// The card-information record: nine comma-separated fields kept in blocks
// 4s + 1 and 4s + 2 of a sector.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/ic_cards/card_blocks.h"

namespace pellowif::ic_cards {

struct CardInfoBlocks {
  Block first;   // block 4s + 1
  Block second;  // block 4s + 2
};

// The two blocks of "number,name,v2,v3,v4,text5,v6,v7,v8"; nothing when a
// field is missing, not a number or too wide for its bytes.
std::optional<CardInfoBlocks> cardInfoBlocks(std::string_view text);
// The text form of the two blocks; zero bytes of the name are left out.
std::string cardInfoText(const CardInfoBlocks& blocks);

}  // namespace pellowif::ic_cards
