// The three kinds of frame that travel from a host to a terminal: wake-up
// frames, new-type frames (also used by the terminal to answer) and old-type
// data frames. Scanning works on a stream prefix that may still be incomplete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/card/checksums.h"
#include "sim/core/bytes.h"

namespace velsim {

struct WakeFrame {
  std::uint8_t address = 0;
  std::uint8_t command = 0;
  friend bool operator==(const WakeFrame&, const WakeFrame&) = default;
};

struct NewFrame {
  std::uint8_t sequence = 0;
  Bytes body;
  friend bool operator==(const NewFrame&, const NewFrame&) = default;
};

struct OldFrame {
  Bytes payload;
  friend bool operator==(const OldFrame&, const OldFrame&) = default;
};

enum class ScanStatus {
  NeedMore,     // the input is a valid beginning, the rest has not arrived yet
  NoMatch,      // the input does not start with this kind of frame
  BadChecksum,  // well delimited (size is known) but the checksum is wrong
  Match,
};

template <typename Frame>
struct Scan {
  ScanStatus status = ScanStatus::NoMatch;
  std::size_t size = 0;  // bytes taken by the frame when Match or BadChecksum
  Frame frame{};
};

Scan<WakeFrame> scan_wake_frame(ByteView input);
Scan<NewFrame> scan_new_frame(ByteView input);
Scan<OldFrame> scan_old_frame(ByteView input);

Bytes encode_wake_frame(std::uint8_t address, std::uint8_t command);
Bytes encode_new_frame(std::uint8_t sequence, ByteView body);
Bytes encode_old_frame(ByteView payload);

}  // namespace velsim
