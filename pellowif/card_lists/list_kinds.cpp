/*
 * Keeps the commands of the three card lists in one table that commandsOf indexes by the enum
 * value. The rows must stay in the order DoorPass, Allowed, Black to match ListKind.
 */
#include "pellowif/card_lists/list_kinds.h"

#include <array>

namespace pellowif::card_lists {

namespace {

namespace bits = capabilities;

constexpr std::array kLists{
    ListCommands{ListKind::DoorPass, "CQ", "CP", "CI05", bits::kSavedLockerPass, 512, true},
    ListCommands{ListKind::Allowed, "CHA", "CHB", "CI03", bits::kSavedAllowed, 1024, true},
    ListCommands{ListKind::Black, "CHC", "CHD", "CI04", bits::kSavedBlack, 1536, false},
};

}  // namespace

const ListCommands& commandsOf(ListKind kind) { return kLists[static_cast<std::size_t>(kind)]; }

}  // namespace pellowif::card_lists
