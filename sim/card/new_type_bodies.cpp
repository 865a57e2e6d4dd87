/*
 * Parses and builds the bodies carried by new-type frames. Parsing returns nothing when the size
 * is wrong, and it skips byte 1 without checking that it is zero. Building always writes 0x00 at
 * byte 1.
 */
#include "sim/card/new_type_bodies.h"

namespace velsim {

namespace {
Bytes short_body(std::uint8_t code, std::uint8_t arg) { return Bytes{code, 0x00, arg}; }
}  // namespace

std::optional<CommandFrame> parse_command_body(ByteView body) {
  if (body.size() < kCommandHeaderSize) return std::nullopt;
  const auto payload = body.subspan(kCommandHeaderSize);
  // For example, [134, 0, 3, 1, d...] gives command 134, sub 3, param 1 and payload d....
  return CommandFrame{body[0], body[2], body[3], Bytes(payload.begin(), payload.end())};
}

std::optional<ShortBody> parse_short_body(ByteView body) {
  if (body.size() != kShortBodySize) return std::nullopt;
  return ShortBody{body[0], body[2]};
}

Bytes command_body(std::uint8_t command, std::uint8_t sub, std::uint8_t param, ByteView payload) {
  Bytes body{command, 0x00, sub, param};
  append(body, payload);
  return body;
}

Bytes status_body(std::uint8_t status) { return short_body(status, 0); }
Bytes acknowledge_body(std::uint8_t sequence) { return short_body(kControlAcknowledge, sequence); }
Bytes retransmit_request_body() { return short_body(kControlRetransmit, kRetransmitArg); }

}  // namespace velsim
