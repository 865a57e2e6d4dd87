/*
 * Calls, ends calls with, probes and searches for clocks on a serial line, and runs the test mode
 * of clocks in factory state, all through text exchanges on a PortSlot. callClock is the hub:
 * connect, checkConnect, getClockId and enterTestMode each end in it. On success it marks the slot
 * called, asks the model through versionOrder, records the ID and posts an event. The library-wide
 * cmdVerify and idLength settings are set here before the exchange that reads them. Ports that
 * search and getClockId open for a single job are closed before they return.
 */
#include "pellowif/addressing.h"

#include "pellowif/capabilities.h"
#include "pellowif/clock_model.h"
#include "pellowif/errors.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/hooks.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/ports.h"
#include "pellowif/settings_file.h"
#include "pellowif/slot_table.h"
#include "pellowif/wire.h"

namespace pellowif::addressing {

using text_frame::ReplyMode;

namespace {

// IDs are 16-bit, so 0 to 65535.
bool validId(int id) { return id >= 0 && id <= 0xFFFF; }

}  // namespace

// A reply shorter than four characters, or one whose first four do not parse, gives no ID.
// Characters past the fourth are ignored.
std::optional<int> enterReplyId(PortSlot& slot) {
  const std::string reply = exchange::sendAndRead(slot, "ENTER", lib().settings.portTimeoutMs);
  if (reply.size() < 4) return std::nullopt;
  const auto id = hex::parseNumber(reply.substr(0, 4));
  if (!id) return std::nullopt;
  return static_cast<int>(*id);
}

bool callClock(PortSlot& slot, int id) {
  if (!validId(id)) return false;
  // IDs below 256 take one ID byte and the rest take two, so 255 gives 1 and 256 gives 2. This is
  // set before the CALL command is built and sent.
  lib().settings.idLength = id < 256 ? 1 : 2;
  // With verification on, the reply is awaited together with its check byte.
  const ReplyMode mode = lib().settings.cmdVerify ? ReplyMode::WaitForCheckByte : ReplyMode::Normal;
  const std::string reply = exchange::sendAndRead(slot, "CALL" + *exchange::idText(id), lib().settings.portTimeoutMs, mode);
  if (!exchange::isOk(reply)) return false;
  // versionOrder may change both verification flags, so they are saved here and put back right
  // after it.
  const bool verify = slot.cmdVerify;
  const bool libraryVerify = lib().settings.cmdVerify;
  // The model is asked for as the called clock.
  slot.called = true;
  clock_model::versionOrder(slot, true);
  slot.cmdVerify = verify;
  lib().settings.cmdVerify = libraryVerify;
  slot.clockId = id;
  hooks::post(slot, PW_EVENT_CALLED, id);
  return true;
}

bool unCallClock(PortSlot& slot) {
  // The call is ended locally even when END is not confirmed: parity is reset, called is cleared
  // and the event is posted. Only the return value shows whether the clock answered.
  const bool ok = exchange::waitOk(slot, "END", wire::kCommandTimeoutMs);
  ports::markParity(slot);
  slot.called = false;
  hooks::post(slot, PW_EVENT_CALL_ENDED, slot.clockId);
  return ok;
}

bool testCallClock(PortSlot& slot, int id, int ms) {
  const auto idText = exchange::idText(id);
  if (!idText) return false;
  ports::markParity(slot);
  const std::string reply = exchange::sendAndRead(slot, "CALL" + *idText, ms);
  // Any non-empty reply other than ERROR or NSPT counts as an answer.
  const bool ok = !reply.empty() && reply != "ERROR" && reply != "NSPT";
  // If anything was received, a clock may now be called, so it is released with END. The END reply
  // does not change the result.
  if (!slot.received.empty()) {
    exchange::sendAndRead(slot, "END", ms);
    ports::markParity(slot);
  }
  return ok;
}

int connect(int port, int baud, int id) {
  // An ID outside 0 to 65535 returns 0 before any port is opened.
  if (!validId(id)) return 0;
  const int handle = ports::openSerial(port, baud);
  if (handle == PW_INVALID_HANDLE) return PW_CONNECT_OPEN_FAILED;
  PortSlot& slot = *slotForLine(handle);
  // Verification is forced on, for the library and for this slot, before the call.
  lib().settings.cmdVerify = true;
  slot.cmdVerify = true;
  if (callClock(slot, id)) return handle;
  // When no clock answers, the port is closed again so the caller gets 0 and no open handle.
  ports::close(slot);
  return 0;
}

bool disconnect(PortSlot& slot) {
  // Settings are written only when the slot was called, END was confirmed and saving is on. The
  // slot is purged and cleared in every case, and the result is always true.
  if (slot.called && unCallClock(slot) && slot.saveSettings) settings_file::write(slot);
  ports::purgeBoth(slot);
  slot.clear();
  return true;
}

int checkConnect(PortSlot& slot, int id) {
  line_io::purge(slot);
  // A clock that answers identification counts as connected without a new CALL.
  if (!clock_model::queryIdentification(slot)) return callClock(slot, id) ? 1 : 0;
  return 1;
}

Search search(int port, int baud) {
  Search result;
  const int handle = ports::openSerial(port, baud);
  if (handle == PW_INVALID_HANDLE) return result;
  PortSlot& slot = *slotForLine(handle);
  ports::setLine(slot, 0, 8, PW_PARITY_MARK, 0);
  const std::uint8_t endChar = lib().settings.endChar;
  // Replies are split on the configured end character, or on the default when none is set. The
  // library's end character is set to 0 while CALW! goes out and replies are gathered, then
  // restored.
  const std::uint8_t separator = endChar != 0 ? endChar : wire::kDefaultEndChar;
  lib().settings.endChar = 0;
  slot.lastCommand = "CALW!";
  // count becomes 0 once the port has opened, even if the write then fails; -1 remains only when
  // the port did not open.
  result.count = 0;
  if (line_io::writeRaw(slot, std::string_view("CALW!"))) {
    const auto bytes = line_io::gather(slot, wire::kSearchMs, wire::kLongestReply);
    std::string answer;
    // With separator '\r', the bytes "12\r34\r5" give answers "12;34" and count 2. A trailing
    // piece with no separator after it is dropped.
    for (std::uint8_t b : bytes) {
      if (b != separator) {
        answer += static_cast<char>(b);
        continue;
      }
      if (!result.answers.empty()) result.answers += ';';
      result.answers += answer;
      answer.clear();
      ++result.count;
    }
  }
  lib().settings.endChar = endChar;
  ports::close(slot);
  return result;
}

bool setClockId(PortSlot& slot, int id) {
  // IDs below 256 take two lowercase hex digits and the rest take four, so 18 gives "CX12" and
  // 4660 gives "CX1234".
  const auto digits = hex::lower(id, id < 256 ? 2 : 4);
  // IDs above 0xFFFF are refused even when they could be formatted.
  if (!digits || id > 0xFFFF) return false;
  const std::string command = "CX" + *digits;
  // For version order 1 the CX command is only written, and no reply is read.
  if (clock_model::versionOrder(slot, true) == 1) return exchange::writeUnanswered(slot, command);
  const std::string reply = exchange::sendAndRead(slot, command, wire::kCommandTimeoutMs);
  // NSPT teaches the bit as absent, so later guarded calls are refused with nothing sent on the
  // line.
  if (reply == "NSPT") {
    setError(slot, PW_ERR_NSPT);
    slot.capabilities.learn(capabilities::kSetClockId, false);
  }
  return exchange::isOk(reply);
}

bool setClockBaudRate(PortSlot& slot, int baud) {
  // The rate is sent as its whole multiple of 19200 in two decimal digits, so 38400 gives "CIC02"
  // and 9600 gives "CIC00". The local port changes only after the clock confirms.
  const auto digits = hex::decimal(baud / 19200, 2);
  if (baud <= 0 || !digits) return false;
  if (!exchange::waitOk(slot, "CIC" + *digits, wire::kCommandTimeoutMs)) return false;
  return ports::setBaud(slot, baud);
}

int getClockId(int port, int baud) {
  const int handle = ports::openSerial(port, baud);
  if (handle == PW_INVALID_HANDLE) return 0;
  PortSlot& slot = *slotForLine(handle);
  // A clock in factory state: the model is fixed on the opened slot.
  clock_model::set(slot, 563, 1.0, 0);
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
  int id = 0;
  if (const auto replied = enterReplyId(slot)) {
    // The port moves to the test-mode rate before CALL, and afterwards the clock is set back to
    // the factory rate. The ID is returned even if that last step fails.
    ports::setBaud(slot, wire::kTestModeBaud);
    if (callClock(slot, *replied)) {
      setClockBaudRate(slot, wire::kFactoryBaud);
      id = *replied;
    }
  }
  ports::close(slot);
  return id;
}

bool enterTestMode(PortSlot& slot, int id, bool restoreBaud) {
  // Once in test mode, only a new CALL is needed.
  if (slot.testMode) return callClock(slot, id);
  if (slot.called) unCallClock(slot);
  const auto replied = enterReplyId(slot);
  // An ID of -1 means the ID the clock reported is used; with no report, test mode is cleared and
  // the call fails. For any other ID the ENTER reply is not checked.
  if (id == -1) {
    if (!replied) {
      slot.testMode = false;
      return false;
    }
    id = *replied;
  }
  const int previousBaud = slot.baud;
  ports::setBaud(slot, wire::kTestModeBaud);
  bool ok = callClock(slot, id);
  // The clock's rate is restored only when the call worked and a previous rate is known. testMode
  // records the outcome of the whole sequence.
  if (ok && restoreBaud && previousBaud > 0) ok = setClockBaudRate(slot, previousBaud);
  slot.testMode = ok;
  return ok;
}

}  // namespace pellowif::addressing
