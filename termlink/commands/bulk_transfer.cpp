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

constexpr int kEndPauseMs = 500;
constexpr std::uint8_t kDone = 6;
constexpr std::uint8_t kWorking = 7;
constexpr std::uint8_t kFinished = 8;

std::optional<ListParam> listParam(int list) {
  if (list == kBulkNames) return kNameList;
  if (list == kBulkCards) return kCardList;
  return std::nullopt;
}

Bytes frameOf(const WriteCommand& c) { return buildFrame(kWriteCommand, c.sub, c.param, c.payload); }

void makeCurrent(int handle, bool lan) {
  if (lan) lib().socket = handle;
  else lib().serialHandle = handle;
}

int currentHandle(bool lan) { return lan ? lib().socket : lib().serialHandle; }

// 6 or 8 take the entry at once; 7 means the terminal is still storing it
// and a second reply with 8 follows.
int sendEntry(const WriteCommand& entry) {
  auto status = sendAndReadStatus(frameOf(entry));
  if (status == kDone || status == kFinished) return 0;
  if (status == kWorking) {
    auto followUp = readReply(kStatusReplySize);
    if (followUp && frameStatus(*followUp) == kFinished) return 0;
  }
  return -1;
}

}  // namespace

int beginTransfer(const Endpoint& endpoint, int list, int clear) {
  if (handshake(endpoint) != 0) return -1;
  if (clear == 1) {
    auto param = listParam(list);
    if (!param) {
      closeLink();
      return -1;
    }
    exchange(frameOf(listWrite(kClear, *param)), true, false);
  }
  return currentHandle(endpoint.lan);
}

int transferName(int handle, bool lan, int card, const std::string& name) {
  makeCurrent(handle, lan);
  exchange(frameOf(listWrite(kDelete, kNameList, cardEntry(card))), true, false);
  return sendEntry(listWrite(kAdd, kNameList, nameEntry(card, name)));
}

int transferCard(int handle, bool lan, int card) {
  makeCurrent(handle, lan);
  return sendEntry(listWrite(kAdd, kCardList, cardEntry(card)));
}

int endTransfer(int handle, bool lan, int list) {
  makeCurrent(handle, lan);
  auto param = listParam(list);
  if (!param) return -1;
  auto status = sendAndReadStatus(frameOf(listWrite(kSet, *param)));
  if (status != kDone) velmora::platform::sleepMs(kEndPauseMs);
  closeLink();
  return 0;
}

}  // namespace termlink::commands
