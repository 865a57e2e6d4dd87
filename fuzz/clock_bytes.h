// A clock made of the fuzzer's bytes, on a port slot of the clock library.
//
// The input is the clock's replies in chunks, each a length byte and that
// many bytes (the last one cut to what is left); chunks of length 0 are
// skipped. One chunk waits for the library's first read and the next comes
// after each read that left nothing waiting, so that the line is never
// silent while input remains; purges drop nothing (every chunk counts as
// sent after them).
// After the last chunk the clock hangs up, and later reads end at once
// instead of waiting out the protocol's time-outs; or, when asked, it falls
// silent and reads run into their time-outs. What the library writes is
// dropped. The protocol's pauses are skipped (no_pauses.cpp).
//
// The slot's clock is chosen by an options byte and a clock byte (see
// ClockChoice); the library's settings start from their defaults for every
// input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pellowif/port_slot.h"

namespace velfuzz {

// The options byte: bit 0 a serial line (else TCP); bit 1 two-byte clock
// IDs; bit 2 command verify on; bit 3 64-byte record frames (wide records);
// bits 4-5 the end character '!', CR, '#' or none; bit 6 card numbers
// translated; bit 7 is the target's own (whether the clock may fall silent).
// The clock byte: the low nibble picks the clock's model, reader type,
// version and order from a table of the kinds clocks report; bit 4 leaves
// the model unknown, so that the library asks the clock where it needs it.
struct ClockChoice {
  std::uint8_t options = 0;
  std::uint8_t clock = 0;
};

// The head every clock target's input starts with: the options byte, the
// clock byte, then a byte whose low `callBits` bits pick the call and the
// rest its argument; the clock's replies follow. Nothing when too short.
struct ClockInput {
  ClockChoice choice;
  int call = 0;
  int argument = 0;
  std::span<const std::uint8_t> replies;
};
std::optional<ClockInput> clockInput(const std::uint8_t* data, std::size_t size, int callBits);

class ClockLine;

// One input of a target whose call byte gives the call two bits: call 3
// hands the replies to `direct`, with no line; the others open a line
// serving them and hand it to `onLine`. An input too short, or a line that
// could not be made, is passed over. Returns what the fuzzer expects (0).
int runTwoBitCalls(const std::uint8_t* data, std::size_t size, void (*direct)(const ClockInput& input),
                   void (*onLine)(ClockLine& line, const ClockInput& input));

class ClockLine {
 public:
  // Opens slot 1 on a link serving `replies`, configured as `choice` says,
  // and makes it current. With `silentAtEnd` the clock never hangs up.
  ClockLine(ClockChoice choice, std::span<const std::uint8_t> replies, bool silentAtEnd = false);
  // Empties the slot and puts the library's settings back to their defaults.
  ~ClockLine();
  ClockLine(const ClockLine&) = delete;
  ClockLine& operator=(const ClockLine&) = delete;

  // The slot's handle; 0 when no socket pair could be made.
  int handle() const;
  pellowif::PortSlot& slot();

  // The link's side of things: the next chunk onto the line, or the hang-up.
  void releaseNext();

 private:
  std::vector<std::span<const std::uint8_t>> chunks_;
  std::size_t next_ = 0;
  bool silentAtEnd_;
  int clockEnd_ = -1;
};

}  // namespace velfuzz
