// Commands about rosters: staff lists, card lists, messages, enable/disable,
// USB-stick files.
#include <cstdio>

#include "command.h"
#include "date_fields.h"
#include "gbk_text.h"
#include "path_arguments.h"
#include "progress_bar.h"
#include "roster_file.h"
#include "termlink/termlink.h"

namespace termctl {

namespace {

// The staff list, or nothing after a usage error naming the file and line.
std::optional<std::vector<StaffEntry>> load(const std::string& path) {
  // When readStaffList returns nothing it has filled error, which usageError prints here, so
  // callers only turn an empty result into kUsage without printing again.
  std::string error;
  auto entries = readStaffList(path, error);
  if (!entries) usageError(error);
  return entries;
}

// Shared text for each rejected card argument; the range is the one parseCard accepts.
std::string notACard(const std::string& text) { return "not a card number (0..4294967295): " + text; }

// Old-type terminals take names and staff numbers one command each.
int sendToOldType(const Target& t, const std::vector<StaffEntry>& entries, bool cardsOnly) {
  // Checked before any name goes out, so --cards on an old-type terminal fails with no traffic.
  if (cardsOnly) {
    std::fprintf(stderr, "termctl: old-type terminals keep no card list\n");
    return kFailed;
  }
  int failed = 0, done = 0;
  barOpen("sending names", static_cast<int>(entries.size()));
  for (const auto& e : entries) {
    int r = t.lan ? _LANSENDNAME(t.ip.c_str(), e.card, e.name.c_str()) : _SENDNAME(t.machine, t.port, e.card, e.name.c_str());
    // The staff number goes out only after its name was taken, and only when the entry has one; a
    // failure at either step counts the entry once.
    if (r == TERMLINK_OK && e.staffNumber != 0)
      r = t.lan ? _LANSETSN(t.ip.c_str(), e.card, e.staffNumber) : _SETSN(t.machine, t.port, e.card, e.staffNumber);
    if (r != TERMLINK_OK) ++failed;
    barStep(++done);
  }
  barClose();
  // done counts every attempted entry, so the sent count is done minus failed: 10 entries with 2
  // failures print "8 of 10 entries sent" and give kFailed.
  std::printf("%s: %d of %zu entries sent\n", t.describe().c_str(), done - failed, entries.size());
  return failed == 0 ? kOk : kFailed;
}

int send(const Target& t, const Args& args) {
  bool clear = false, cardsOnly = false;
  std::string path;
  // Flags may come in any order around the file; the first plain word is the path, and a second
  // plain word is a usage error.
  for (const auto& a : args) {
    if (a == "--clear") clear = true;
    else if (a == "--cards") cardsOnly = true;
    else if (path.empty()) path = a;
    else return usageError("roster wants FILE.csv [--clear] [--cards]");
  }
  if (path.empty()) return usageError("roster wants FILE.csv");
  auto entries = load(path);
  if (!entries) return kUsage;

  // The same list code opens and ends the transfer; clear becomes the 1 that empties the list
  // first.
  const int list = cardsOnly ? TERMLINK_LIST_CARDS : TERMLINK_LIST_NAMES;
  const int handle = t.lan ? _LANBEGINTRAN(t.ip.c_str(), list, clear ? 1 : 0)
                           : _BEGINTRAN(t.machine, t.port, list, clear ? 1 : 0);
  if (handle == TERMLINK_NO_LINK) return reportFailure("starting the transfer");
  // An old-type terminal answers with a marker handle instead of a transfer; the entries then go
  // out one command each, and no end call follows.
  if (handle == TERMLINK_OLD_TYPE_HANDLE) return sendToOldType(t, *entries, cardsOnly);

  int failed = 0, done = 0;
  barOpen(cardsOnly ? "sending cards" : "sending names", static_cast<int>(entries->size()));
  // A failed entry is counted and the loop goes on, so one bad card does not stop the rest.
  for (const auto& e : *entries) {
    int r;
    if (cardsOnly) r = t.lan ? _LANTRANCARD(handle, e.card) : _TRANCARD(handle, e.card);
    else r = t.lan ? _LANTRANCARDNAME(handle, e.card, e.name.c_str()) : _TRANCARDNAME(handle, e.card, e.name.c_str());
    if (r != TERMLINK_OK) ++failed;
    barStep(++done);
  }
  barClose();
  // The transfer is ended with the handle and list it was opened with; if that fails, the run
  // reports it and prints no count.
  if ((t.lan ? _LANENDTRAN(handle, list) : _ENDTRAN(handle, list)) != TERMLINK_OK) return reportFailure("ending the transfer");
  std::printf("%s: %d of %zu entries sent\n", t.describe().c_str(), done - failed, entries->size());
  return failed == 0 ? kOk : kFailed;
}

int lists(const Target& t, const Args& args) {
  const char* ip = t.ip.c_str();
  const int m = t.machine, p = t.port;
  // Each form is matched by its exact word count, so extra words fall through to the usage line.
  if (args.size() == 1 && args[0] == "clear-names")
    return finish(t.lan ? _LANDELETEALLNAME(ip) : _DELETEALLNAME(m, p), "name list cleared", t);
  if (args.size() == 1 && args[0] == "clear-cards")
    return finish(t.lan ? _LANDELALLCARD(ip) : _DELALLCARD(m, p), "card list cleared", t);
  if (args.size() == 1 && args[0] == "enable-all")
    return finish(t.lan ? _LANENABLEALL(ip) : _ENABLEALL(m, p), "every card enabled", t);
  if (args.size() == 1 && args[0] == "disable-all")
    return finish(t.lan ? _LANDISABLEALL(ip) : _DISABLEALL(m, p), "every card disabled", t);
  int card = 0, other = 0;
  if (args.size() == 2 && args[0] == "delete") {
    // Card numbers above 2147483647 reach the library as negative ints, as parseCard stores them.
    if (!parseCard(args[1], card)) return usageError(notACard(args[1]));
    return finish(t.lan ? _LANDELCARD(ip, card) : _DELCARD(m, p, card), "card deleted", t);
  }
  if (args.size() == 3 && args[0] == "change") {
    if (!parseCard(args[1], card)) return usageError(notACard(args[1]));
    if (!parseCard(args[2], other)) return usageError(notACard(args[2]));
    // The first card is the one to change and the second its new number; both are checked before
    // anything is sent.
    return finish(t.lan ? _LANCHANGENAMEID(ip, card, other) : _CHANGENAMEID(m, p, card, other), "card changed", t);
  }
  return usageError("list wants clear-names | clear-cards | enable-all | disable-all | delete CARD | change CARD NEW");
}

std::string notAMonthDayTime(const std::string& text) {
  return "not a date and time: '" + text + "' (MM-DD HH:MM, month 1-12, a day of that month, hour 0-23, minute 0-59)";
}

const char* const kVoiceUsage = "voice wants add NUMBER CARD 'MM-DD HH:MM' 'MM-DD HH:MM' TEXT | del N | clear";

int voice(const Target& t, const Args& args) {
  const char* ip = t.ip.c_str();
  const int m = t.machine, p = t.port;
  int number = 0, card = 0;
  // add wants exactly six words (the command, number, card, start, end and text), so each date
  // must be quoted as one word.
  if (args.size() == 6 && args[0] == "add") {
    if (!parseInt(args[1], 1, 60, number)) return usageError("message numbers are 1..60, not " + args[1]);
    if (!parseCard(args[2], card)) return usageError(notACard(args[2]));
    const auto start = parseMonthDayTime(args[3]);
    const auto end = parseMonthDayTime(args[4]);
    // Both times are parsed before either is checked, so a bad start is reported even when the end
    // is bad too.
    if (!start) return usageError(notAMonthDayTime(args[3]));
    if (!end) return usageError(notAMonthDayTime(args[4]));
    // The 50-byte limit counts GBK bytes after conversion, so a message of Chinese characters, two
    // bytes each, holds at most 25.
    auto text = utf8ToGbk(args[5]);
    if (!text || text->size() > 50) return usageError("the message is not GBK text of at most 50 bytes");
    // Card 0 makes a public message; any other card makes a personal message for that card.
    const int kind = card == 0 ? TERMLINK_VOICE_PUBLIC : TERMLINK_VOICE_PERSONAL;
    const int r = t.lan ? _LANSENDVOICE(ip, kind, number, card, 1, 1, start->month, start->day, start->hour,
                                        start->minute, end->month, end->day, end->hour, end->minute, text->c_str())
                        : _SENDVOICE(m, p, kind, number, card, 1, 1, start->month, start->day, start->hour,
                                     start->minute, end->month, end->day, end->hour, end->minute, text->c_str());
    return finish(r, "message " + args[1] + " sent", t);
  }
  if (args.size() == 2 && args[0] == "del") {
    // Deleting takes the same 1..60 numbers as adding.
    if (!parseInt(args[1], 1, 60, number)) return usageError("message numbers are 1..60, not " + args[1]);
    return finish(t.lan ? _LANDELVOICE(ip, number) : _DELVOICE(m, p, number), "message deleted", t);
  }
  if (args.size() == 1 && args[0] == "clear")
    return finish(t.lan ? _LANDELALLVOICE(ip) : _DELALLVOICE(m, p), "messages deleted", t);
  return usageError(kVoiceUsage);
}

// The target goes unused: the files are written into a folder meant for the USB stick, with no
// link to a terminal.
int usb(const Target&, const Args& args) {
  if (args.size() != 3 || (args[0] != "names" && args[0] != "cards" && args[0] != "oldnames"))
    return usageError("usb wants names|cards|oldnames FOLDER FILE.csv");
  std::string error;
  // The folder is checked before the staff list is read, and comes back with a trailing '/'.
  const auto checkedFolder = folderArgument(args[1], error);
  if (!checkedFolder) return usageError(error);
  const std::string& folder = *checkedFolder;
  auto entries = load(args[2]);
  if (!entries) return kUsage;
  int failed = 0;
  for (const auto& e : *entries) {
    int r;
    // The mode word picks the library call: names and cards use the X calls, and oldnames uses the
    // plain name call meant for old-type terminals.
    if (args[0] == "names") r = _COPYNAMEX(folder.c_str(), e.card, e.name.c_str(), 0);
    else if (args[0] == "cards") r = _COPYCARDX(folder.c_str(), e.card, 0);
    else r = _COPYNAME(folder.c_str(), e.card, e.name.c_str());
    if (r != TERMLINK_OK) {
      ++failed;
      // The card is printed through unsigned, so a number stored as a negative int shows as its
      // 0..4294967295 value; writing goes on with the next entry.
      reportFailure("writing card " + std::to_string(static_cast<unsigned>(e.card)));
    }
  }
  std::printf("%zu entries written to %s\n", entries->size() - static_cast<std::size_t>(failed), folder.c_str());
  return failed == 0 ? kOk : kFailed;
}

}  // namespace

// The table is built once, on the first call, and lives for the rest of the program, so the
// returned reference stays valid.
const std::vector<Command>& rosterCommands() {
  static const std::vector<Command> commands = {
      {"roster", "FILE.csv [--clear] [--cards]", "send a staff list (card,staff number,name) to the terminal",
       "New-type terminals take the names (--cards: the card list) over one held link; --clear empties\n"
       "the list first. Old-type terminals take each name and staff number by its own command.\n"
       "Names are UTF-8 in the file and reach the terminal as GBK (8 bytes on new-type terminals).\n",
       send},
      {"list", "clear-names|clear-cards|enable-all|disable-all|delete CARD|change CARD NEW",
       "maintain the terminal's card and name lists", "", lists},
      {"voice", "add N CARD 'MM-DD HH:MM' 'MM-DD HH:MM' TEXT | del N | clear",
       "terminal messages (CARD 0: public message)", "", voice},
      {"usb", "names|cards|oldnames FOLDER FILE.csv", "write roster files for the terminal's USB stick",
       "names: NKQmmdd.DAT, cards: HKQmmdd.DAT, oldnames: NAMmmdd.DAT (old-type terminals).\n", usb},
  };
  return commands;
}

}  // namespace termctl
