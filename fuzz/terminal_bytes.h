// A terminal made of the fuzzer's bytes. The input is the terminal's
// replies in chunks, each a length byte and that many bytes (the last one
// cut to what is left); chunks of length 0 are skipped. One chunk is
// waiting for the library's first read and the next is released after each
// read that left nothing waiting, so that every read takes one chunk, as
// a terminal's frames arrive one at a time; a frame may be split over
// chunks or several frames share one. After the last chunk the terminal
// stops sending: later reads end at once (the peer closed) instead of
// waiting for the protocol's time-outs. What the library writes is dropped.
//
// The host folder is the process's scratch folder, with a KQDLL.INI (CARDLEN 6, ISOVERFILE 1, KQTXTPATH that
// folder), so that the record files are written there; it is emptied of
// everything else after each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/link/link.h"
#include "termlink/link.h"

namespace velfuzz {

// Writes KQDLL.INI and loads the library, once.
void prepareHostFolder();

// The host folder, with a trailing '/'.
const std::string& hostFolder();

// Removes what an input left in the host folder (record files, backups).
void clearHostFolder();

class TerminalBytes;

// A download's conversation on the terminal: its link becomes the library's
// current one, on a serial line or over TCP, with DC mode as asked; the
// endpoint the library believes it talks to.
termlink::Endpoint beginDownload(TerminalBytes& terminal, bool serial, bool dcMode);
// Closes the link before the terminal goes, and clears what the input left.
void endDownload();

class TerminalBytes final : public velmora::link::LinkTap {
 public:
  explicit TerminalBytes(std::span<const std::uint8_t> input);
  ~TerminalBytes() override;
  TerminalBytes(const TerminalBytes&) = delete;
  TerminalBytes& operator=(const TerminalBytes&) = delete;

  // The library's end, once; null when no socket pair could be made. The
  // caller closes it before this object goes.
  std::unique_ptr<velmora::link::Link> link(velmora::link::LinkKind kind);

  void sent(const velmora::link::Link& link, std::span<const std::uint8_t> bytes, bool ok) override;
  void received(const velmora::link::Link& link, const velmora::link::ReadResult& result) override;

 private:
  void releaseNext();

  std::vector<std::span<const std::uint8_t>> chunks_;
  std::size_t next_ = 0;
  int library_ = -1;
  int terminal_ = -1;
};

}  // namespace velfuzz
