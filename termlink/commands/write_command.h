// Writes to a terminal of either generation: settings and list entries. A
// new-type terminal takes command 134 with sub, param and payload and
// answers a status reply; where the old-type terminal has the write too, it
// takes an old-type command with its data.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "termlink/bytes.h"
#include "termlink/link.h"

namespace termlink::commands {

inline constexpr std::uint8_t kWriteCommand = 134;

// Sub bytes of command 134.
enum WriteSub : std::uint8_t { kClear = 0, kDelete = 1, kAdd = 2, kSet = 3 };
// Lists that command 134 addresses by its param byte (sub 3 of a list ends
// a bulk transfer).
enum ListParam : std::uint8_t { kCardList = 9, kNameList = 10, kMessageList = 11 };

struct OldCommand {
  std::uint8_t code = 0;
  std::optional<Bytes> data;  // nothing: the command carries no data
};

struct WriteCommand {
  std::uint8_t sub = kSet;
  std::uint8_t param = 0;
  Bytes payload;
  // Old-type form, made once the terminal turned out to be old-type; without
  // one an old-type terminal gets `oldTypeResult`.
  std::function<OldCommand()> old;
  int oldTypeResult = 1;
  int handshakeFailure = 1;
};

// Handshake, then the new-type write with wait and close, or the old-type
// exchange. 0 acknowledged, 1 failed or refused, -1 not available.
int runWrite(const Endpoint& endpoint, const WriteCommand& command);

// Runs an old-type command through the whole old exchange.
int runOld(const Endpoint& endpoint, const OldCommand& command);

}  // namespace termlink::commands
