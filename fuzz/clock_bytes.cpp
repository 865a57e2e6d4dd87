#include "fuzz/clock_bytes.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "pellowif/library_state.h"
#include "platform/link/link.h"

namespace velfuzz {

namespace {

using velmora::link::Link;
using velmora::link::LinkKind;

// The library's end of the line: reads take the clock's chunks, writes go
// nowhere.
class FedLink final : public Link {
 public:
  FedLink(int fd, LinkKind kind, ClockLine& clock) : Link(fd, kind), clock_(clock) {}
  ~FedLink() override { close(); }

  // Every chunk counts as sent after the library's purges: none is lost
  // to one, so that the input decides what each read sees.
  void purgeInput() override {}

 protected:
  bool writeOnce(std::span<const std::uint8_t>) override { return true; }

  long readNow(std::uint8_t* buffer, std::size_t capacity) override {
    const ssize_t n = ::recv(fd(), buffer, capacity, MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingYet : -1;
    if (n > 0 && queued() == 0) clock_.releaseNext();
    return n;
  }

  void closeDescriptor(int fd) override { ::close(fd); }

 private:
  ClockLine& clock_;
};

struct ClockKind {
  int model;
  int readerType;
  double version;
  int versionOrder;
};

// Kinds of clock as they identify themselves: narrow and wide records, the
// numeric card layouts, the special group inside and outside its version
// window, every reader type.
constexpr ClockKind kClocks[] = {
    {547, 1, 3.1, 3}, {547, 3, 2.1, 3},  {435, 1, 2.0, 2},  {435, 0, 1.5, 1},
    {563, 2, 1.0, 2}, {735, 1, 1.25, 2}, {736, 1, 1.3, 3},  {567, 1, 1.0, 2},
    {427, 1, 1.0, 1}, {437, 0, 1.0, 1},  {384, 0, 1.0, 1},  {4317, 1, 1.28, 3},
};

constexpr std::uint8_t kEndChars[] = {'!', '\r', '#', 0};

}  // namespace

std::optional<ClockInput> clockInput(const std::uint8_t* data, std::size_t size, int callBits) {
  if (size < 3) return std::nullopt;
  const int mask = (1 << callBits) - 1;
  return ClockInput{{data[0], data[1]}, data[2] & mask, data[2] >> callBits, std::span(data + 3, size - 3)};
}

int runTwoBitCalls(const std::uint8_t* data, std::size_t size, void (*direct)(const ClockInput& input),
                   void (*onLine)(ClockLine& line, const ClockInput& input)) {
  const auto input = clockInput(data, size, 2);
  if (!input) return 0;
  if (input->call == 3) {
    direct(*input);
    return 0;
  }
  ClockLine line(input->choice, input->replies);
  if (line.handle() == 0) return 0;
  onLine(line, *input);
  return 0;
}

ClockLine::ClockLine(ClockChoice choice, std::span<const std::uint8_t> replies, bool silentAtEnd)
    : silentAtEnd_(silentAtEnd) {
  while (!replies.empty()) {
    const std::size_t n = std::min<std::size_t>(replies[0], replies.size() - 1);
    if (n > 0) chunks_.push_back(replies.subspan(1, n));
    replies = replies.subspan(1 + n);
  }

  auto& lib = pellowif::lib();
  lib.settings = {};
  lib.lastWrite = {};
  const std::uint8_t options = choice.options;
  const bool twoByteIds = options & 2;
  lib.settings.idLength = twoByteIds ? 2 : 1;
  lib.settings.cmdVerify = options & 4;
  lib.settings.recordFrameSize = options & 8 ? 64 : 32;
  lib.settings.endChar = kEndChars[(options >> 4) & 3];
  lib.settings.autoTranslate = options & 64;
  // Only a silent clock ever waits for it.
  lib.settings.portTimeoutMs = 20;

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  clockEnd_ = ends[1];
  auto& s = slot();
  s.clear();
  s.link = std::make_unique<FedLink>(ends[0], options & 1 ? LinkKind::Serial : LinkKind::Tcp, *this);
  const ClockKind& kind = kClocks[(choice.clock & 15) % std::size(kClocks)];
  s.clockId = twoByteIds ? 0x0203 : 1;
  s.model = kind.model;
  s.readerType = kind.readerType;
  s.version = kind.version;
  s.versionOrder = kind.versionOrder;
  // Bit 4 of the clock byte: the model is not known yet, so that the
  // library asks the clock for it where it needs it.
  s.modelKnown = (choice.clock & 16) == 0;
  s.modelFromClock = true;
  s.called = true;
  s.cmdVerify = lib.settings.cmdVerify;
  lib.current = 1;
  releaseNext();
}

ClockLine::~ClockLine() {
  slot().clear();
  if (clockEnd_ >= 0) ::close(clockEnd_);
  auto& lib = pellowif::lib();
  lib.settings = {};
  lib.lastWrite = {};
  lib.current = 0;
}

int ClockLine::handle() const { return pellowif::lib().slots[1].handle(); }

pellowif::PortSlot& ClockLine::slot() { return pellowif::lib().slots[1]; }

void ClockLine::releaseNext() {
  if (clockEnd_ < 0) return;
  if (next_ == chunks_.size()) {
    if (!silentAtEnd_) ::shutdown(clockEnd_, SHUT_WR);
    return;
  }
  // A chunk is at most 255 bytes: far below the socket buffer.
  const auto chunk = chunks_[next_++];
  if (::send(clockEnd_, chunk.data(), chunk.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(chunk.size())) std::abort();
}

}  // namespace velfuzz
