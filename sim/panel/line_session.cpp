/*
 * Turns the host's byte chunks into panel replies. answer lets an optional modem take its share
 * first, then feeds the rest to the frame stream, whose callback take frames one request at a time
 * and calls respond for the addressed panel. respond runs the command on the panel and applies the
 * panel's armed faults in a fixed order. send then queues the reply behind the turnaround gap, or
 * DelayedSpeech says it later. Bytes left waiting incomplete are settled by unprompted, which
 * calls end_of_input once the host has been quiet for kQuietGap.
 */
#include "sim/panel/line_session.h"

#include <algorithm>

#include "sim/panel/frames.h"
#include "sim/panel/wire.h"

namespace velsim::panels {

namespace {

// Longest frame: a run of preamble bytes, address, command, data, check.
constexpr std::size_t kLongestFrame = 64;

// When `to` is empty it takes `from` whole, gap included; otherwise only from's pieces are
// appended and to's gap stays.
void add_output(LineOutput& to, LineOutput from) {
  if (from.empty()) return;
  if (to.empty()) {
    to = std::move(from);
    return;
  }
  for (auto& piece : from.pieces) to.pieces.push_back(std::move(piece));
}

// Sets the month of a record reply to 15, which no decoder takes.
void garble(std::uint8_t status, Generation generation, Bytes& data) {
  // Data too short to hold the month byte is left unchanged.
  if (status == wire::kEventRecord && data.size() > 2) {
    data[2] = static_cast<std::uint8_t>(data[2] | 0x1E);
  } else if (status == wire::kRecord && data.size() > 5) {
    const bool older = generation == Generation::Older && data.size() == 9;
    data[5] = static_cast<std::uint8_t>(data[5] | (older ? 0xF0 : 0x1E));
  }
}

// The data lengths a request of `command` may have: the addressed panel's
// generation, or either generation's when no panel here has the address.
std::vector<std::size_t> request_lengths(const Command& command, const PanelDevice* panel) {
  // With no addressed panel the union is sorted and deduplicated, so take still gets an ascending
  // list; e.g. older {4} and newer {1} give {1, 4}.
  if (panel) return command.lengths(panel->generation());
  std::vector<std::size_t> all = command.older_lengths;
  all.insert(all.end(), command.newer_lengths.begin(), command.newer_lengths.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

struct Header {
  std::size_t preamble = 0;  // 0x81 bytes before the address
  std::uint8_t address = 0;
  std::uint8_t command = 0;
};

// Nothing while the header is not complete.
std::optional<Header> header_of(ByteView rest) {
  std::size_t n = 0;
  while (n < rest.size() && rest[n] == wire::kPreamble) ++n;
  // The preamble run, then address and command are needed; e.g. 81 81 05 is incomplete, while 81
  // 81 05 10 gives preamble 2, address 05, command 10.
  if (n + 2 > rest.size()) return std::nullopt;
  return Header{n, rest[n], rest[n + 1]};
}

}  // namespace

// later_ keeps its own copy of the modem pointer, and its may_speak drops delayed bytes while a
// modem is present but not carrying data.
LineSession::LineSession(std::vector<std::shared_ptr<PanelDevice>> panels, std::string where, LineSpeaker& speaker,
                         std::shared_ptr<Modem> modem, std::chrono::milliseconds turnaround)
    : panels_(std::move(panels), [](const PanelDevice& p) { return p.address(); }),
      stream_(std::move(where)),
      modem_(std::move(modem)),
      turnaround_(turnaround),
      later_(speaker, [m = modem_] { return !m || m->carries_data(); }) {}

LineOutput LineSession::answer(ByteView input) {
  // Stamped first, so unprompted measures the quiet gap from the latest chunk.
  last_input_ = std::chrono::steady_clock::now();
  LineOutput out;
  Bytes for_panels(input.begin(), input.end());
  if (modem_) {
    auto routed = modem_->take(input, last_input_);
    out = std::move(routed.answer);
    for_panels = std::move(routed.to_devices);
  }
  LineOutput replies;
  // replies collects the answers to every frame completed by this chunk.
  stream_.feed(for_panels, [&](ByteView rest) { return take(rest, replies); });
  stream_.drop_longer_than(kLongestFrame);
  // Panel replies pass back through the modem when there is one.
  add_output(out, modem_ ? modem_->pass_reply(std::move(replies)) : std::move(replies));
  return out;
}

std::optional<std::chrono::milliseconds> LineSession::unprompted_interval() const {
  // Polling is wanted only while bytes wait in the stream or the modem has an escape pending.
  if (!stream_.empty() || (modem_ && modem_->escape_waiting())) return kQuietGap;
  return std::nullopt;
}

LineOutput LineSession::unprompted() {
  LineOutput out;
  if (modem_) out = modem_->tick();
  // Bytes that have waited at least kQuietGap since the last chunk are settled now.
  if (!stream_.empty() && std::chrono::steady_clock::now() - last_input_ >= kQuietGap) {
    add_output(out, end_of_input());
  }
  return out;
}

LineOutput LineSession::end_of_input() {
  LineOutput replies;
  const Bytes rest = stream_.take_pending();
  const auto header = header_of(rest);
  PanelDevice* panel = header ? panels_.addressed(header->address) : nullptr;
  // No answer goes out for bytes without a preamble, with an incomplete header, or for an address
  // no panel here has.
  if (!header || header->preamble == 0 || !panel) return {};
  const auto* command = find_command(header->command);
  // Bytes after preamble, address and command, the check byte included.
  const std::size_t data_available = rest.size() - header->preamble - 2;
  if (!command) {
    send(reply_frame(header->address, wire::kRefused), replies);
  } else if (data_available >= command->lengths(panel->generation()).front() + 1) {
    // A short form whose check failed, and no long form came.
    send(reply_frame(header->address, wire::kRejected), replies);
  }
  return modem_ ? modem_->pass_reply(std::move(replies)) : replies;
}

FrameStep LineSession::take(ByteView rest, LineOutput& out) {
  if (rest[0] != wire::kPreamble) return {};
  const auto header = header_of(rest);
  // The stream keeps these bytes until more arrive.
  if (!header) return {.wait = true};
  PanelDevice* panel = panels_.addressed(header->address);
  const auto* command = find_command(header->command);
  if (!command) {
    // For an unknown command at a foreign address, only the header is skipped, because its data
    // length cannot be known.
    if (!panel) return {.consumed = header->preamble + 2};
    return {.wait = true};  // answered 0xFD once the host is quiet
  }
  const std::size_t start = header->preamble + 2;
  const auto lengths = request_lengths(*command, panel);
  // True only when a frame with this data length is complete and its check byte matches.
  const auto holds = [&](std::size_t length) {
    return rest.size() >= start + length + 1 &&
           check_of(header->command, rest.subspan(start, length)) == rest[start + length];
  };
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // An incomplete shorter form stops the search, so no longer form is judged before every
    // shorter one could be.
    if (rest.size() < start + lengths[i] + 1) return {.wait = true};
    if (!holds(lengths[i])) continue;
    // A long form that came whole and holds as well wins: the host sends a
    // frame in one write, and a short form is never followed at once by more.
    std::size_t length = lengths[i];
    for (std::size_t j = i + 1; j < lengths.size(); ++j) {
      if (holds(lengths[j])) length = lengths[j];
    }
    if (panel) respond(*panel, *command, rest.subspan(start, length), out);
    return {.consumed = start + length + 1};
  }
  // No complete form held, so the longest form's bytes are dropped and only a panel here answers
  // 0xFA; e.g. lengths {0, 2} with start 5 consume 8 bytes.
  const std::size_t longest = start + lengths.back() + 1;
  if (panel) send(reply_frame(header->address, wire::kRejected), out);
  return {.consumed = longest};
}

void LineSession::respond(PanelDevice& panel, const Command& command, ByteView data, LineOutput& out) {
  const auto address = static_cast<std::uint8_t>(panel.address());
  // The host's acknowledgements reach the panel without faults and never get a reply.
  if (command.byte == wire::kAccepted || command.byte == wire::kRejected) {
    panel.run(command, data);
    return;
  }
  auto& faults = panel.faults();
  // Silence and refusal are checked before the panel runs, so the request is not carried out.
  if (faults.silence.take()) return;
  Bytes reply;
  if (const auto status = faults.refusal.take(command.byte)) {
    reply = reply_frame(address, *status);
  } else {
    auto answer = panel.run(command, data);
    if (!answer) return;
    std::optional<std::uint8_t> kept_check;
    // At most one garble fault is spent per record reply, and garbled_record is tried first.
    if (answer->record && faults.garbled_record.take()) {
      garble(answer->status, panel.generation(), answer->data);
    } else if (answer->record && faults.garbled_record_bad_check.take()) {
      // The check of the true data is kept, so the garbled reply carries a check that no longer
      // matches its data.
      kept_check = check_of(answer->status, answer->data);
      garble(answer->status, panel.generation(), answer->data);
    }
    reply = reply_frame(address, answer->status, answer->data);
    if (kept_check) reply.back() = *kept_check;
  }
  if (faults.bad_check.take()) reply.back() ^= 0xFF;
  // The address byte follows the preamble; modulo 129 turns 128 into 0, e.g. (128 + 1) % 129 = 0.
  if (faults.wrong_address.take()) reply[wire::kPreambleLength] = static_cast<std::uint8_t>((address + 1) % 129);
  if (const auto kept = faults.short_preamble.take()) {
    // Keeps *kept of the three preamble bytes by erasing from the front; e.g. kept 1 erases 2.
    reply.erase(reply.begin(), reply.begin() + (wire::kPreambleLength - std::min<int>(*kept, wire::kPreambleLength)));
  }
  // Truncation comes after the other faults, so it cuts the already spoiled frame.
  if (const auto n = faults.short_reply.take()) reply.resize(std::min<std::size_t>(reply.size(), *n));
  // Stray bytes are timed from the turnaround, so they follow the reply instead of racing it.
  if (const auto stray = faults.stray_bytes.take()) later_.say_after(turnaround_ + stray->delay, stray->bytes);
  if (const auto late = faults.late_answer.take()) {
    // A late reply skips send, so it has no turnaround gap and is absent from this chunk's output.
    later_.say_after(late->delay, std::move(reply));
    return;
  }
  send(std::move(reply), out);
}

// After the turnaround: an empty first piece, the reply after the gap.
void LineSession::send(Bytes reply, LineOutput& out) {
  // With a zero turnaround the reply goes out as a single piece with no gap.
  if (turnaround_.count() > 0) {
    out.pieces.emplace_back();
    out.gap = turnaround_;
  }
  out.pieces.push_back(std::move(reply));
}

}  // namespace velsim::panels
