// The card-list commands of a clock: adds and deletes of its lists (which
// a broadcast carries to every clock on the line), card checks, counts,
// list versions, the system card range and the registered card lists.
#include <array>
#include <string>

#include "sim/clock/card_lists/broadcast_listening.h"
#include "sim/clock/card_lists/list_commands.h"
#include "sim/clock/card_lists/registered_lists.h"
#include "sim/clock/card_lists/stored_lists.h"
#include "sim/clock/commands.h"
#include "sim/clock/record_texts.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {


// "CHH" carries the from and to numbers back to back: "00000000010000000099" sets from 0000000001
// and to 0000000099.
constexpr std::size_t kRangeDigits = 10;

// Order 1 clocks answer NSPT to the checks, counts, versions and range below; the registered lists
// need order 3.
int order_of(const CommandCall& call) { return version_order(call.state.model.number); }

bool all_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The name is a template argument so that each list command gets its own handler for the table.
// The called clock runs the command at once, then the line's log records it for clocks listening
// to a broadcast.
template <const std::string_view& Name>
void change_list(CommandCall& call) {
  call.reply.text(card_lists::run_list_command(call.state, Name, call.args));
  card_lists::note_heard(call, Name);
}

// Names of the list-changing commands, for the handlers above.
constexpr std::string_view kCq = "CQ", kCp = "CP", kCr = "CR", kCha = "CHA", kChb = "CHB", kChc = "CHC",
                           kChd = "CHD", kChe = "CHE";

// "CRC" + field text: "#OK" when the card is on the black list. "CRA" and
// "CRE" (allowed and door-pass lists) answer the card's list data b12..b8
// and b13, as hex.
template <CardList List>
void check_card(CommandCall& call) {
  if (order_of(call) == 1) return call.reply.text(wire::kNotSupported);
  const auto field = card_lists::field_of(call.args);
  // A field text that does not parse and a card not on the list both end in ERROR.
  const auto data = field ? card_lists::find_card(call.state, List, *field) : std::nullopt;
  if (!data) return call.reply.text(wire::kError);
  if (List == CardList::Black) return call.reply.text(wire::kOk);
  // Data b8..b13 stored from "CQ08001730" are 08 00 17 30 00 00; shown as b12..b8 and then b13,
  // they read "003017000800".
  const std::array<std::uint8_t, 6> shown{(*data)[4], (*data)[3], (*data)[2], (*data)[1], (*data)[0], (*data)[5]};
  call.reply.text(hex_text(ByteView(shown.data(), shown.size())));
}

template <CardList List>
void count_cards(CommandCall& call) {
  // Any text after the command makes it unsupported; the count is the number of entries the list's
  // map holds.
  if (order_of(call) == 1 || !call.args.empty()) return call.reply.text(wire::kNotSupported);
  call.reply.text(std::to_string(call.state.card_lists.list(List).entries.size()));
}

template <bool Black>
void list_version(CommandCall& call) {
  if (order_of(call) == 1) return call.reply.text(wire::kNotSupported);
  // "CY2D" (Black true) holds the black-list version and "CY2E" the allowed one. A bare command
  // reads the version; anything after it is stored as the new version, unchecked.
  auto& version = Black ? call.state.card_lists.black_version : call.state.card_lists.allowed_version;
  if (call.args.empty()) return call.reply.text(version);
  version = std::string(call.args);
  call.reply.text(wire::kOk);
}

void system_range(CommandCall& call) {
  if (order_of(call) == 1) return call.reply.text(wire::kNotSupported);
  auto& lists = call.state.card_lists;
  if (call.args.empty()) return call.reply.text(lists.range_from + lists.range_to);
  // Only exactly twenty decimal digits set the range, so "CHH123" answers ERROR and leaves the
  // range unchanged.
  if (call.args.size() != 2 * kRangeDigits || !all_digits(call.args)) return call.reply.text(wire::kError);
  lists.range_from = std::string(call.args.substr(0, kRangeDigits));
  lists.range_to = std::string(call.args.substr(kRangeDigits));
  call.reply.text(wire::kOk);
}

void registered(CommandCall& call) {
  if (order_of(call) < 3) return call.reply.text(wire::kNotSupported);
  call.reply.text(card_lists::registered_list_command(call.state.card_lists, call.args));
}

void broadcast(CommandCall& call) { call.reply.text(card_lists::broadcast_step(call)); }

// Each list-changing command maps to its own change_list instantiation; "ESP" alone uses
// Route::Broadcast.
constexpr std::array kCommands{
    Command{"CQ", Route::Called, change_list<kCq>},
    Command{"CP", Route::Called, change_list<kCp>},
    Command{"CR", Route::Called, change_list<kCr>},
    Command{"CHA", Route::Called, change_list<kCha>},
    Command{"CHB", Route::Called, change_list<kChb>},
    Command{"CHC", Route::Called, change_list<kChc>},
    Command{"CHD", Route::Called, change_list<kChd>},
    Command{"CHE", Route::Called, change_list<kChe>},
    Command{"CRA", Route::Called, check_card<CardList::Allowed>},
    Command{"CRC", Route::Called, check_card<CardList::Black>},
    Command{"CRE", Route::Called, check_card<CardList::DoorPass>},
    Command{"CHH", Route::Called, system_range},
    Command{"CI03", Route::Called, count_cards<CardList::Allowed>},
    Command{"CI04", Route::Called, count_cards<CardList::Black>},
    Command{"CI05", Route::Called, count_cards<CardList::DoorPass>},
    Command{"CY2D", Route::Called, list_version<true>},
    Command{"CY2E", Route::Called, list_version<false>},
    Command{"CND", Route::Called, registered},
    Command{"ESP", Route::Broadcast, broadcast},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const Command> card_list_commands() { return kCommands; }

}  // namespace velsim::clocks
