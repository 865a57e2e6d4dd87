/*
 * Builds the request-and-reply patterns that commands use, on top of line_io. sendAndRead writes
 * one command and reads one reply. waitOk, dataQuery and writeUnanswered then interpret that reply
 * or skip it, and they record "ERRKEY" and "NSPT" replies through setError. The ID helpers turn a
 * clock ID into lower-case hex text. Each call reads the library-wide idLength afresh, so a change
 * of ID length takes effect on the next command built.
 */
#include "pellowif/exchange.h"

#include <strings.h>

#include "pellowif/errors.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/wire.h"
#include "platform/clock.h"

namespace pellowif::exchange {

namespace plat = velmora::platform;

namespace {

// The lengths are compared first, so a longer reply that only starts with "#OK" is rejected.
// strncasecmp then ignores case, so "#ok" and "done" also count as success.
bool equalsNoCase(std::string_view a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && ::strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

std::string sendAndRead(PortSlot& slot, std::string_view command, int timeoutMs, text_frame::ReplyMode mode) {
  // The pause is skipped only for direct "E" commands. An empty command still gets the pause.
  if (command.empty() || command[0] != 'E') plat::sleepMs(wire::kCommandPauseMs);
  if (!line_io::writeText(slot, command)) return {};
  return line_io::readReply(slot, timeoutMs, mode);
}

bool isOk(std::string_view reply) { return equalsNoCase(reply, "#OK") || equalsNoCase(reply, "DONE"); }

bool waitOk(PortSlot& slot, std::string_view command, int timeoutMs) {
  const std::string reply = sendAndRead(slot, command, timeoutMs);
  if (isOk(reply)) return true;
  if (reply == "ERRKEY") setError(slot, PW_ERR_ERRKEY);
  if (reply == "NSPT") setError(slot, PW_ERR_NSPT);
  return false;
}

std::optional<std::string> dataQuery(PortSlot& slot, std::string_view command, int timeoutMs) {
  std::string reply = sendAndRead(slot, command, timeoutMs);
  if (reply == "NSPT") setError(slot, PW_ERR_NSPT);
  if (reply.empty() || reply == "ERROR" || reply == "NSPT") return std::nullopt;
  return reply;
}

bool writeUnanswered(PortSlot& slot, std::string_view command) {
  const bool ok = line_io::writeText(slot, command);
  plat::sleepMs(wire::kNoReplyPauseMs);
  return ok;
}

// With idLength 2 the ID takes four hex digits, otherwise two. For example, id 5 gives "05" with
// 1-byte IDs and "0005" with 2-byte IDs.
std::optional<std::string> idText(int id) { return hex::lower(id, lib().settings.idLength == 2 ? 4 : 2); }

std::optional<std::string> directId(int id) {
  const auto text = idText(id);
  if (!text) return std::nullopt;
  return *text + *text;
}

std::optional<std::string> checkedId(int id) {
  // The range check keeps each of the two bytes within 0..255. For example, id 0x1234 gives "12"
  // "ed" "34" "cb", because ~0x12 is 0xed and ~0x34 is 0xcb.
  if (id < 0 || id > 0xFFFF) return std::nullopt;
  const auto high = static_cast<std::uint8_t>(id >> 8);
  const auto low = static_cast<std::uint8_t>(id);
  auto pair = [](std::uint8_t b) { return *hex::lower(b, 2); };
  return pair(high) + pair(static_cast<std::uint8_t>(~high)) + pair(low) + pair(static_cast<std::uint8_t>(~low));
}

std::optional<std::string> pollId(int id) {
  if (lib().settings.idLength == 2) return checkedId(id);
  return directId(id);
}

}  // namespace pellowif::exchange
