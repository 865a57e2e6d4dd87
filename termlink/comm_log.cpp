#include "termlink/comm_log.h"

#include <string>

#include "platform/clock.h"
#include "termlink/library_state.h"

namespace termlink::commlog {

namespace {

bool enabled() { return lib().settings.ISRECLOG == 1; }

struct Hidden {
  std::size_t frameSize = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
};
Hidden hidden;

bool isHidden(Direction direction, std::size_t size, std::size_t at) {
  return direction == Direction::Sent && hidden.length > 0 && size == hidden.frameSize && at >= hidden.offset &&
         at < hidden.offset + hidden.length;
}

// What the log shows of a read: the bytes; at the deadline an empty entry
// (a serial line may stay quiet, the LAN must answer within its wait); on
// the LAN a closed or failed connection as a receive error.
class LogTap final : public velmora::link::LinkTap {
 public:
  void sent(const Link&, std::span<const std::uint8_t> bytes, bool ok) override {
    record(Direction::Sent, bytes, !ok);
  }

  void received(const Link& link, const velmora::link::ReadResult& result) override {
    using velmora::link::ReadStatus;
    if (result.status == ReadStatus::Data) {
      record(Direction::Received, result.bytes);
    } else if (link.kind() == velmora::link::LinkKind::Tcp) {
      record(Direction::Received, {}, true);
    } else if (result.status == ReadStatus::TimedOut) {
      record(Direction::Received, {});
    }
  }

  void closed(const Link&) override {
    if (enabled()) lib().commLog.close();
  }
};

// Never destroyed: links still open when the process ends close through it.
LogTap& logTap() {
  static auto* tap = new LogTap;
  return *tap;
}

}  // namespace

std::unique_ptr<Link> attach(std::unique_ptr<Link> link) {
  if (enabled()) lib().commLog.open(lib().logFileName);
  link->setTap(&logTap());
  return link;
}

bool sendFailed(const Link&, std::span<const std::uint8_t> bytes) {
  record(Direction::Sent, bytes, true);
  return false;
}

void record(Direction direction, std::span<const std::uint8_t> bytes, bool failed) {
  auto& log = lib().commLog;
  if (!enabled() || !log.isOpen()) return;
  static const char* hex = "0123456789ABCDEF";
  std::string line = velmora::platform::formatLocalNow("%Y-%m-%d %H:%M:%S");
  line += direction == Direction::Sent ? " Se: " : " Re: ";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (isHidden(direction, bytes.size(), i)) {
      line += "** ";
      continue;
    }
    line += hex[bytes[i] >> 4];
    line += hex[bytes[i] & 0x0F];
    line += ' ';
  }
  const bool failedSend = failed && direction == Direction::Sent;
  line += "  Len: " + std::to_string(failedSend ? -1 : static_cast<long>(bytes.size()));
  if (failed) line += direction == Direction::Sent ? " Send Error!" : " Receive Error!";
  log.writeLine(std::string(100, '-'));
  log.writeLine(line);
}

HiddenBytes::HiddenBytes(std::size_t frameSize, std::size_t offset, std::size_t length) {
  hidden = {frameSize, offset, length};
}

HiddenBytes::~HiddenBytes() { hidden = {}; }

}  // namespace termlink::commlog
