/*
 * Runs a write on either terminal generation. After the handshake, a new-type terminal gets
 * command 134 built from sub, param and payload and is asked for its status. An old-type terminal
 * gets the old command when one is given.
 */
#include "termlink/commands/write_command.h"

#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/old_exchange.h"

namespace termlink::commands {

int runOld(const Endpoint& endpoint, const OldCommand& command) {
  // No data passes nullopt, which differs from an empty payload.
  if (!command.data) return oldExchange(endpoint, command.code, std::nullopt);
  return oldExchange(endpoint, command.code, std::span<const std::uint8_t>(*command.data));
}

int runWrite(const Endpoint& endpoint, const WriteCommand& command) {
  if (handshake(endpoint) != 0) return command.handshakeFailure;
  // isNewType reads the answer that this handshake just recorded.
  if (!isNewType()) return command.old ? runOld(endpoint, command.old()) : command.oldTypeResult;
  return exchange(currentLink(), buildFrame(kWriteCommand, command.sub, command.param, command.payload), Reply::Await,
                  Then::Close);
}

}  // namespace termlink::commands
