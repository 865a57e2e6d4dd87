// The display: text lines (0xCC, 0xC4) and bitmap transfers (0xCC, 0xAE, 0xAB).
#include <string>

#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

namespace {

constexpr std::size_t kBitmapBytes = 16;
constexpr std::size_t kBitmapFrame = kBitmapBytes + 1;  // bitmap bytes and the counter

// A bitmap frame: 16 bitmap bytes, a counter or block number, and (0xAE,
// 0xAB) the caller's value. Counter 0xFF closes the transfer; a frame of
// another command ends an open transfer unclosed.
HandlerResult bitmap_frame(PanelState& s, std::uint8_t command, ByteView d) {
  if (s.open_transfer && s.open_transfer->command != command) {
    s.transfers.push_back(std::move(*s.open_transfer));
    s.open_transfer.reset();
  }
  if (!s.open_transfer) {
    s.open_transfer.emplace();
    s.open_transfer->command = command;
  }
  auto& t = *s.open_transfer;
  if (d.size() > kBitmapFrame) t.value = d[kBitmapFrame];
  const auto counter = d[kBitmapBytes];
  t.counters.push_back(counter);
  if (counter == wire::kClosingFrame) {
    t.closed = true;
    s.transfers.push_back(std::move(t));
    s.open_transfer.reset();
  } else {
    t.frames.push_back(Bytes(d.begin(), d.begin() + kBitmapBytes));
  }
  return accepted();
}

HandlerResult text_line(PanelState& s, std::size_t line, ByteView d) {
  s.display_lines[line] = std::string(d.begin(), d.end());
  return accepted();
}

}  // namespace

HandlerResult line1(PanelState& s, ByteView d) {
  return d.size() == kBitmapFrame ? bitmap_frame(s, wire::kLine1, d) : text_line(s, 0, d);
}
HandlerResult line2(PanelState& s, ByteView d) { return text_line(s, 1, d); }
HandlerResult status_bitmap(PanelState& s, ByteView d) { return bitmap_frame(s, wire::kStatusBitmap, d); }
// Blocks drawn stay in the display under their block numbers.
HandlerResult draw_bitmap(PanelState& s, ByteView d) {
  const auto block = d[kBitmapBytes];
  if (block != wire::kClosingFrame) s.drawn_blocks[block] = Bytes(d.begin(), d.begin() + kBitmapBytes);
  return bitmap_frame(s, wire::kDrawBitmap, d);
}

}  // namespace velsim::panels::handlers
