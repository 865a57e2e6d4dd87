// Bodies carried by new-type frames. A host command body is
// [command, 0x00, sub, param, payload...]; short three-byte bodies
// [code, 0x00, arg] are the terminal's status replies and the host's control
// frames (acknowledge, retransmission request).
#pragma once

#include <cstdint>
#include <optional>

#include "sim/core/bytes.h"

namespace velsim {

inline constexpr std::uint8_t kStatusDone = 0x06;
// Still storing; a second status reply follows.
inline constexpr std::uint8_t kStatusWorking = 0x07;
inline constexpr std::uint8_t kStatusRefused = 0x15;

inline constexpr std::uint8_t kControlAcknowledge = 0x06;
inline constexpr std::uint8_t kControlRetransmit = 0x15;
inline constexpr std::uint8_t kRetransmitArg = 4;

inline constexpr std::size_t kShortBodySize = 3;
inline constexpr std::size_t kCommandHeaderSize = 4;

struct CommandFrame {
  std::uint8_t command = 0;
  std::uint8_t sub = 0;
  std::uint8_t param = 0;
  Bytes payload;
};

struct ShortBody {
  std::uint8_t code = 0;
  std::uint8_t arg = 0;
};

// Empty when the body is too short to be a command.
std::optional<CommandFrame> parse_command_body(ByteView body);
// Empty unless the body has exactly three bytes.
std::optional<ShortBody> parse_short_body(ByteView body);

Bytes command_body(std::uint8_t command, std::uint8_t sub, std::uint8_t param, ByteView payload = {});
Bytes status_body(std::uint8_t status);
Bytes acknowledge_body(std::uint8_t sequence);
Bytes retransmit_request_body();

}  // namespace velsim
