/*
 * Bulk roster transfer over one held link: beginTransfer does the handshake, may clear the list,
 * and parks the current link in the library's link table under a handle. transferName and
 * transferCard find that link by its handle and send list-write commands on it, reading status
 * replies. endTransfer sends the list's set command and closes the link. Calls must come in the
 * order begin, any entries, end.
 */
#include "termlink/commands/bulk_transfer.h"

#include <optional>

#include "platform/clock.h"
#include "termlink/commands/rosters.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/library_state.h"

namespace termlink::commands {

namespace {

// If the end command does not get status 6, the link waits this long before it is closed.
constexpr int kEndPauseMs = 500;
constexpr std::uint8_t kDone = 6;
constexpr std::uint8_t kWorking = 7;
constexpr std::uint8_t kFinished = 8;

// Turns bulk list 1 or 2 into its list parameter; any other value gives nullopt.
std::optional<ListParam> listParam(int list) {
  if (list == kBulkNames) return kNameList;
  if (list == kBulkCards) return kCardList;
  return std::nullopt;
}

Bytes frameOf(const WriteCommand& c) { return buildFrame(kWriteCommand, c.sub, c.param, c.payload); }

// 6 or 8 take the entry at once; 7 means the terminal is still storing it
// and a second reply with 8 follows.
int sendEntry(Link* link, const WriteCommand& entry) {
  // A status of 7 needs a second reply of kStatusReplySize bytes, which must be 8; any other
  // status gives -1.
  auto status = sendAndReadStatus(link, frameOf(entry));
  if (status == kDone || status == kFinished) return 0;
  if (status == kWorking) {
    auto followUp = readReply(link, kStatusReplySize);
    if (followUp && frameStatus(*followUp) == kFinished) return 0;
  }
  return -1;
}

}  // namespace

int beginTransfer(const Endpoint& endpoint, int list, int clear) {
  if (handshake(endpoint) != 0) return -1;
  Link* link = currentLink();
  // The list number is checked only when clearing, so a bad list with any other clear value still
  // gives a handle.
  if (clear == 1) {
    auto param = listParam(list);
    if (!param) {
      closeLink(link);
      return -1;
    }
    // The clear's reply is awaited, but its status does not change the result.
    exchange(link, frameOf(listWrite(kClear, *param)), Reply::Await, Then::KeepOpen);
  }
  return lib().links.holdCurrent();
}

int transferName(int handle, int card, const std::string& name) {
  Link* link = lib().links.held(handle);
  // The card's old name entry is deleted first, and that reply is not checked, so a card with no
  // name entry still gets added.
  exchange(link, frameOf(listWrite(kDelete, kNameList, cardEntry(card))), Reply::Await, Then::KeepOpen);
  return sendEntry(link, listWrite(kAdd, kNameList, nameEntry(card, name)));
}

int transferCard(int handle, int card) {
  return sendEntry(lib().links.held(handle), listWrite(kAdd, kCardList, cardEntry(card)));
}

int endTransfer(int handle, int list) {
  Link* link = lib().links.held(handle);
  auto param = listParam(list);
  // The list is checked before the handle, so a bad list gives -1 and leaves the link open.
  if (!param) return -1;
  // 0 is what the beginning gives for an old-type terminal: nothing is open.
  if (link == nullptr) return handle == 0 ? 0 : -1;
  auto status = sendAndReadStatus(link, frameOf(listWrite(kSet, *param)));
  // The pause runs before closing for every status other than 6.
  if (status != kDone) velmora::platform::sleepMs(kEndPauseMs);
  closeLink(link);
  return 0;
}

}  // namespace termlink::commands
