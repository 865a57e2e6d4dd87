// The real-time record replies of a new-type LAN terminal (_LANREALDATA):
// record frames read one after another from a held connection until it
// ends. Input: one options byte (bit 0: DC mode), then the terminal's
// replies (see terminal_bytes.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/terminal_bytes.h"
#include "termlink/errors.h"
#include "termlink/library_state.h"
#include "termlink/records/realtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velfuzz::prepareHostFolder();
  velfuzz::TerminalBytes terminal(std::span(data + 1, size - 1));
  auto& lib = termlink::lib();
  lib.dcMode = data[0] & 1;
  const int handle = lib.links.hold(terminal.link(velmora::link::LinkKind::Tcp));
  // Every call takes at least one chunk or finds the connection gone, so
  // more calls than the input has bytes mean a loop that never ends.
  std::size_t calls = 0;
  do {
    termlink::records::nextRealtimeRecord(handle);
    if (++calls > size) __builtin_trap();
  } while (lib.lastError != termlink::kErrReceiveTimeout);
  lib.links.closeHandle(handle);
  lib.dcMode = false;
  return 0;
}
