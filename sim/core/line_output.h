// What the terminals on a line send back for one chunk of host bytes.
//
// The output comes in pieces that leave one after another, `gap` apart:
// a terminal that answers one command with several frames (a status reply,
// then a count or record frame) pauses between them, so the host, which reads
// whatever has arrived, takes each frame on its own. After the last piece the
// terminal may drop the connection: a LAN terminal closes it, a terminal on a
// serial line just falls silent.
#pragma once

#include <chrono>
#include <vector>

#include "sim/core/bytes.h"

namespace velsim {

inline constexpr auto kPieceGap = std::chrono::milliseconds(50);

struct LineOutput {
  std::vector<Bytes> pieces;
  bool hang_up = false;
  // Between two pieces; a terminal dripping a frame byte by byte waits longer.
  std::chrono::milliseconds gap = kPieceGap;

  // Appends to the last piece.
  void add(ByteView bytes);
  // Begins a new piece; the first piece of an output needs no gap.
  void add_after_gap(ByteView bytes);
  bool empty() const;
  Bytes joined() const;
};

}  // namespace velsim
