// The one path every terminal exchange takes: choose the link (serial when
// CommPort is not 0), refuse when its process-wide open flag is clear, run
// the exchange and turn its outcome into the control's error code.
#pragma once

#include <cstdint>
#include <span>

#include "controls/zx47/command_table.h"
#include "controls/zx47/terminal_link.h"

namespace velmora::controls::zx47 {

enum class Outcome { linkClosed, failed, refused, accepted };

struct Exchange {
  Outcome outcome = Outcome::linkClosed;
  std::uint32_t value = 0;

  bool accepted() const { return outcome == Outcome::accepted; }
};

// The error code of an exchange: 0 accepted, 1 link not open, the command's
// failure error, 5 refused.
std::int32_t errorOf(const Exchange& exchange, std::int32_t failureError);

class CommandPath {
 public:
  static constexpr std::int32_t kProcessBlockSize = 0;  // use the process-wide block size

  CommandPath(TerminalLinks& links, const std::int32_t& commPort) : links_(links), commPort_(commPort) {}

  LinkKind selected() const { return commPort_ != 0 ? LinkKind::serial : LinkKind::network; }
  bool selectedOpen() const { return links_.state.openFlag(selected()); }
  TerminalLink& selectedLink() const { return links_.link(selected()); }

  Exchange command(std::int32_t machine, const CommandEntry& entry, std::uint32_t param) const;
  Exchange read(std::int32_t machine, const CommandEntry& entry, std::uint32_t param, std::span<std::uint8_t> data,
                std::int32_t blockSize = kProcessBlockSize) const;
  Exchange write(std::int32_t machine, const CommandEntry& entry, std::uint32_t param,
                 std::span<const std::uint8_t> data, std::int32_t blockSize = kProcessBlockSize) const;

 private:
  std::int32_t timeoutOf(const CommandEntry& entry) const {
    return selected() == LinkKind::serial ? entry.serialTimeoutMs : entry.networkTimeoutMs;
  }
  std::int32_t blockSizeOf(std::int32_t blockSize) const {
    return blockSize == kProcessBlockSize ? links_.state.blockSize : blockSize;
  }

  TerminalLinks& links_;
  const std::int32_t& commPort_;
};

}  // namespace velmora::controls::zx47
