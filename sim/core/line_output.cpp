/*
 * Builds LineOutput pieces; empty byte runs are ignored, so add and add_after_gap never create an
 * empty piece, yet empty() counts any piece, even an empty one, as output.
 */
#include "sim/core/line_output.h"

namespace velsim {

void LineOutput::add(ByteView bytes) {
  if (bytes.empty()) return;
  if (pieces.empty()) pieces.emplace_back();
  append(pieces.back(), bytes);
}

void LineOutput::add_after_gap(ByteView bytes) {
  if (bytes.empty()) return;
  pieces.emplace_back(bytes.begin(), bytes.end());
}

bool LineOutput::empty() const { return pieces.empty(); }

Bytes LineOutput::joined() const {
  Bytes all;
  for (const auto& piece : pieces) append(all, piece);
  return all;
}

}  // namespace velsim
