/*
 * Runs roster commands that a single guarded write cannot express. Some chain several new-type
 * writes over one link, and others send old-type commands with no handshake. The chained writes
 * travel on currentLink() after handshake(). Each write but the last uses Then::KeepOpen, so the
 * next one reuses the link, and the last uses Then::Close. Old-type commands go through runOld
 * with the endpoint, and retries and pauses use the platform sleep.
 */
#include "termlink/commands/roster_sequences.h"

#include "platform/clock.h"
#include "termlink/commands/rosters.h"
#include "termlink/commands/settings.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"

namespace termlink::commands {

namespace {

// Frames the WriteCommand's sub, param and payload as a write on the current link and waits for
// the reply. then decides whether the link stays open for a following write.
int sendWrite(const WriteCommand& c, Then then) {
  return exchange(currentLink(), buildFrame(kWriteCommand, c.sub, c.param, c.payload), Reply::Await, then);
}

constexpr int kStaffNumberRetryMs = 1000;
constexpr int kNamePauseMs = 100;

}  // namespace

int changeCard(const Endpoint& endpoint, int card, int newCard) {
  // Both entries are built before the handshake. The old-type payload is built only after it, so a
  // CARDLEN other than 6 or 10 throws at that point.
  const WriteCommand removal = listWrite(kDelete, kCardList, cardEntry(card));
  const WriteCommand addition = listWrite(kAdd, kCardList, cardEntry(newCard));
  if (handshake(endpoint) != 0) return 1;
  if (!isNewType()) return runOld(endpoint, {kOldChangeCard, oldCardChange(card, newCard)});
  // If the removal is not acknowledged, the addition is skipped and the link closed here, because
  // KeepOpen left it open.
  if (sendWrite(removal, Then::KeepOpen) != 0) {
    closeLink(currentLink());
    return 1;
  }
  return sendWrite(addition, Then::Close);
}

int setAllEnabled(const Endpoint& endpoint, bool enable) {
  if (handshake(endpoint) != 0) return 1;
  if (!isNewType()) return runOld(endpoint, {enable ? kOldEnableAll : kOldDisableAll, std::nullopt});
  // All three writes run even if an earlier one fails. The counts are summed, so any failure makes
  // the result 1.
  int failures = sendWrite(oneByteSetting(kListModeSetting, enable ? 1 : 0), Then::KeepOpen);
  failures += sendWrite(listWrite(kClear, kCardList), Then::KeepOpen);
  failures += sendWrite(listWrite(kClear, kNameList), Then::Close);
  return failures == 0 ? 0 : 1;
}

int setStaffNumber(const Endpoint& endpoint, int card, int staffNumber, bool handshakeFirst) {
  const OldCommand command {kOldSetStaffNumber, oldStaffPair(card, staffNumber)};
  if (handshakeFirst) {
    if (handshake(endpoint) != 0) return 1;
    if (isNewType()) {
      closeLink(currentLink());
      return -1;
    }
  }
  return runOld(endpoint, command);
}

int deleteStaffNumber(const Endpoint& endpoint, int staffNumber, int tries) {
  Bytes number;
  appendBe16(number, staffNumber);
  int result = 1;
  // result starts at 1, so tries of 0 returns 1 without sending. With 3 tries, a failure waits
  // 1000 ms before the second and third attempts.
  for (int attempt = 0; attempt < tries && result != 0; ++attempt) {
    if (attempt > 0) velmora::platform::sleepMs(kStaffNumberRetryMs);
    result = runOld(endpoint, {kOldDeleteStaffNumber, number});
  }
  return result;
}

int sendOldName(const Endpoint& endpoint, int card, const std::string& name) {
  int result = runOld(endpoint, {kOldSendName, oldNameEntry(card, name)});
  // The pause follows the command whether or not it succeeded.
  velmora::platform::sleepMs(kNamePauseMs);
  return result;
}

int setPersonEnabled(const Endpoint& endpoint, int card, bool enable) {
  Bytes entry;
  // The card is always 2 bytes here, not sized by CARDLEN.
  appendBe16(entry, card);
  return runOld(endpoint, {enable ? kOldEnablePerson : kOldDisablePerson, entry});
}

}  // namespace termlink::commands
