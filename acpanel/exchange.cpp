// Reading a reply: the first byte may take the command's first-byte wait
// after the write, each further byte at most 100 ms after the one before,
// and reading stops at the command's area. Where the rule tells how long the
// reply is, reading also ends as soon as a complete frame of that length has
// arrived and passed its checks, once two character times have shown that
// nothing follows; when more bytes do follow, the 100 ms rule decides.
#include "acpanel/exchange.h"

#include <chrono>

#include "acpanel/line.h"
#include "platform/clock.h"

namespace acpanel {

namespace {

using velmora::link::ReadStatus;
using velmora::platform::Deadline;

// Two character times at the line's rate (ten bits a character).
constexpr std::chrono::microseconds kGrace{2 * 10 * 1000000 / wire::kBaud};

frames::Bytes readReply(Link& link, std::uint8_t address, const frames::ReplyRule& rule, const ReplyWait& wait,
                        const Deadline& firstByte) {
  frames::Bytes reply;
  while (reply.size() < wait.area) {
    const Deadline next(wire::kNextByteMs);
    auto result = link.read(wait.area - reply.size(), reply.empty() ? firstByte : next);
    if (result.status != ReadStatus::Data) break;
    reply.insert(reply.end(), result.bytes.begin(), result.bytes.end());
    const auto complete = frames::completeLength(reply, address, rule);
    if (complete && *complete == reply.size() && !line::byteWithin(link, kGrace)) break;
  }
  return reply;
}

Exchanged run(const Target& target, const frames::Bytes& frame, const frames::ReplyRule& rule,
              const ReplyWait& wait) {
  Exchanged out;
  line::sendPurged(target.link, frame);
  // A failed write shows up as no reply.
  const Deadline firstByte(wait.firstByteMs);
  out.reply = readReply(target.link, target.address, rule, wait, firstByte);
  if (out.reply.empty()) {
    out.checked.code = 'R';
  } else {
    out.checked = frames::check(out.reply, target.address, rule);
  }
  return out;
}

}  // namespace

Exchanged exchange(const Target& target, std::uint8_t command, std::span<const std::uint8_t> data,
                   const frames::ReplyRule& rule, const ReplyWait& wait) {
  return run(target, frames::request(target.address, command, data), rule, wait);
}

Exchanged exchangeRaw(const Target& target, std::span<const std::uint8_t> commandAndData,
                      const frames::ReplyRule& rule, const ReplyWait& wait) {
  return run(target, frames::request(target.address, commandAndData), rule, wait);
}

void acknowledge(const Target& target, bool good) {
  const std::uint8_t status = good ? wire::kAccepted : wire::kRejected;
  const std::uint8_t frame[] = {wire::kPreamble, wire::kPreamble, wire::kPreamble, target.address, status, status};
  line::sendPurged(target.link, frame);
}

}  // namespace acpanel
