/*
 * Builds the scripted terminal and the host-folder helpers. The constructor splits the input into
 * length-prefixed chunks and opens a Unix socket pair, queuing the first chunk on the terminal
 * end. link() hands the other end to the library with this object as its tap. After each read that
 * leaves nothing queued, the next chunk is released, and whatever the library writes is drained
 * and discarded.
 */
#include "fuzz/terminal_bytes.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "termlink/library_state.h"

namespace velfuzz {

termlink::Endpoint beginDownload(TerminalBytes& terminal, bool serial, bool dcMode) {
  auto& lib = termlink::lib();
  lib.links.setCurrent(terminal.link(serial ? velmora::link::LinkKind::Serial : velmora::link::LinkKind::Tcp));
  lib.dcMode = dcMode;
  return serial ? termlink::Endpoint::serial(1, 1) : termlink::Endpoint::network("127.0.0.1");
}

void endDownload() {
  auto& lib = termlink::lib();
  lib.links.setCurrent(nullptr);
  lib.dcMode = false;
  clearHostFolder();
}

const std::string& hostFolder() { return scratchFolder(); }

void prepareHostFolder() {
  // The lambda runs once per process, so later inputs reuse the INI file and the loaded library.
  static const bool prepared = [] {
    std::ofstream(hostFolder() + "KQDLL.INI") << "[PARAM]\nCARDLEN=6\nISOVERFILE=1\nISDELERECORD=1\nISSHOWFORM=0\n"
                                              << "ISRECLOG=0\nKQTXTPATH=" << hostFolder() << "\n";
    termlink::loadLibrary();
    return true;
  }();
  (void)prepared;
}

void clearHostFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder(), ec)) {
    if (entry.path().filename() != "KQDLL.INI") std::filesystem::remove_all(entry.path(), ec);
  }
}

TerminalBytes::TerminalBytes(std::span<const std::uint8_t> input) {
  while (!input.empty()) {
    // Example: the input {3,a,b,c,9,x} gives the chunks abc and x, because the length 9 is cut to
    // the one byte left. A zero length adds no chunk but still uses up its byte.
    const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
    if (n > 0) chunks_.push_back(input.subspan(1, n));
    input = input.subspan(1 + n);
  }
  int ends[2];
  // If this fails, both descriptors stay -1, so link() returns null and releaseNext does nothing.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  library_ = ends[0];
  terminal_ = ends[1];
  releaseNext();
}

TerminalBytes::~TerminalBytes() {
  if (library_ >= 0) close(library_);
  if (terminal_ >= 0) close(terminal_);
}

std::unique_ptr<velmora::link::Link> TerminalBytes::link(velmora::link::LinkKind kind) {
  if (library_ < 0) return nullptr;
  auto link = velmora::link::adoptLink(library_, kind);
  // The descriptor now belongs to the link, so the destructor won't close it and a second call
  // returns null.
  library_ = -1;
  link->setTap(this);
  return link;
}

void TerminalBytes::releaseNext() {
  if (terminal_ < 0) return;
  if (next_ == chunks_.size()) {
    // Shutting only the write side makes the library's later reads end at once, while its writes
    // can still arrive.
    shutdown(terminal_, SHUT_WR);
    return;
  }
  // A chunk is at most 255 bytes: far below the socket buffer.
  const auto chunk = chunks_[next_++];
  if (send(terminal_, chunk.data(), chunk.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(chunk.size())) std::abort();
}

void TerminalBytes::sent(const velmora::link::Link&, std::span<const std::uint8_t>, bool) {
  std::uint8_t dropped[512];
  while (recv(terminal_, dropped, sizeof dropped, MSG_DONTWAIT) > 0) {
  }
}

void TerminalBytes::received(const velmora::link::Link& link, const velmora::link::ReadResult&) {
  if (link.queued() == 0) releaseNext();
}

}  // namespace velfuzz
