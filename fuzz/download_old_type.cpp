// The old-type download's whole read path (wake answer, count frame, data
// frames with their repetitions and retries, end frame, the record decoders
// and the record files) on replies made of the input.
//
// Input: one options byte (bit 0: DC mode, bit 1: a serial line rather than
// a TCP connection, bit 2: 10-digit cards rather than 6), then the
// terminal's replies (see terminal_bytes.h). With VELFUZZ_TRACE set, each
// input's outcome is printed (for making seeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/terminal_bytes.h"
#include "termlink/library_state.h"
#include "termlink/records/old_type_download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velfuzz::prepareHostFolder();
  const std::uint8_t options = data[0];
  velfuzz::TerminalBytes terminal(std::span(data + 1, size - 1));
  auto& lib = termlink::lib();
  termlink::reloadSettings();
  lib.settings.CARDLEN = options & 4 ? 10 : 6;
  const auto endpoint = velfuzz::beginDownload(terminal, options & 2, options & 1);
  const auto result = termlink::records::downloadOldTypeOn(termlink::currentLink(), endpoint);
  if (std::getenv("VELFUZZ_TRACE"))
    std::fprintf(stderr, "saved %d count %d last error %d\n", result.saved, result.count, lib.lastError);
  velfuzz::endDownload();
  return 0;
}
