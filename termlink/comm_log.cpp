#include "termlink/comm_log.h"

#include <string>

#include "platform/clock.h"
#include "termlink/library_state.h"

namespace termlink::commlog {

namespace {

bool enabled() { return lib().settings.ISRECLOG == 1; }

}  // namespace

void open() {
  if (enabled()) lib().commLog.open(lib().logFileName);
}

void close() {
  if (enabled()) lib().commLog.close();
}

void record(Direction direction, std::span<const std::uint8_t> bytes, bool failed) {
  auto& log = lib().commLog;
  if (!enabled() || !log.isOpen()) return;
  static const char* hex = "0123456789ABCDEF";
  std::string line = velmora::platform::formatLocalNow("%Y-%m-%d %H:%M:%S");
  line += direction == Direction::Sent ? " Se: " : " Re: ";
  for (std::uint8_t b : bytes) {
    line += hex[b >> 4];
    line += hex[b & 0x0F];
    line += ' ';
  }
  const bool failedSend = failed && direction == Direction::Sent;
  line += "  Len: " + std::to_string(failedSend ? -1 : static_cast<long>(bytes.size()));
  if (failed) line += direction == Direction::Sent ? " Send Error!" : " Receive Error!";
  log.writeLine(std::string(100, '-'));
  log.writeLine(line);
}

}  // namespace termlink::commlog
