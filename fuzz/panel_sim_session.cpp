// The panel simulator's reading of what a host sends: the frame scanner,
// the choice between a command's short and long forms, the addressing and
// the command handlers behind it, on a line of an older panel (address 0)
// and two newer ones (1 and 128), with records and holidays stored, and
// optionally a dial-up modem in front.
//
// Input: an options byte (bits 0-2: chunk size 1 to 128; bit 3: the host
// falls quiet after every chunk; bit 4: a modem in front), a fault byte
// (low nibble: the fault armed on every panel, or on the modem; high
// nibble: how often, or the length a short reply keeps), then the host's
// bytes, fed in chunks of that size.
//
// What must hold besides ending: with no fault armed and no modem, what the
// line sends starts as a reply frame of one of its panels.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "sim/core/diagnostics.h"
#include "sim/core/line_speaker.h"
#include "sim/panel/line_session.h"
#include "sim/core/modem.h"
#include "sim/panel/panel_device.h"
#include "sim/panel/records.h"

namespace {

using namespace std::chrono_literals;
using velsim::panels::Generation;
using velsim::Modem;
using velsim::panels::PanelDevice;
using velsim::panels::PanelState;

std::shared_ptr<PanelDevice> panel(Generation generation, unsigned address, std::size_t records) {
  auto made = std::make_shared<PanelDevice>(generation, address);
  made->fill(records);
  made->modify([&](PanelState& s) {
    s.clock.set({2024, 2, 28, 23, 59, 30, 3});
    if (generation == Generation::Older) {
      s.holidays = {{0x12, 0x25}, {0x01, 0x01}};
    } else {
      s.holidays = {{48, 0x39}, {49, 0x21}};  // packed year, month and day
    }
  });
  return made;
}

// Low nibble of `fault`: which; high nibble: how often (15: always) or a length.
void arm(PanelDevice& target, Modem* modem, std::uint8_t fault) {
  const unsigned high = fault >> 4;
  const unsigned times = high == 15 ? velsim::panels::kAlways : 1 + high % 4;
  auto& f = target.faults();
  switch (fault & 15) {
    case 1: f.silence.arm(times); break;
    case 2: f.bad_check.arm(times); break;
    case 3: f.wrong_address.arm(times); break;
    case 4: f.short_reply.arm(static_cast<std::uint8_t>(1 + high % 4), times); break;
    case 5: f.refusal.arm(0xFA, times); break;
    case 6: f.refusal.arm(0xFD, times, std::uint8_t{0xD9}); break;
    case 7: f.garbled_record.arm(times); break;
    case 8: f.garbled_record_bad_check.arm(times); break;
    case 9:
      if (modem) modem->no_carrier().arm(static_cast<std::uint8_t>(high), times);
      break;
    case 10: f.short_preamble.arm(static_cast<std::uint8_t>(high % 3), times); break;
    case 11:
      f.short_preamble.arm(1, times);
      f.wrong_address.arm(times);
      break;
    default: break;
  }
}

void expectReplyStart(const velsim::Bytes& sent) {
  if (sent.empty()) return;
  const bool frame = sent.size() >= 5 && sent[0] == 0x81 && sent[1] == 0x81 && sent[2] == 0x81 &&
                     (sent[3] == 0 || sent[3] == 1 || sent[3] == 128);
  if (frame) return;
  std::fprintf(stderr, "the line sent something that is no panel's reply\n");
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  velsim::set_notes_enabled(false);
  const std::size_t chunk = 1u << (data[0] & 7);
  const bool quiet_after_chunks = data[0] & 8;
  const bool with_modem = data[0] & 16;
  const std::uint8_t fault = data[1];
  const std::span host(data + 2, size - 2);

  // The speaker only carries late answers and stray bytes, which are never armed here.
  static velsim::LineSpeaker speaker;
  std::shared_ptr<Modem> modem;
  if (with_modem) {
    modem = std::make_shared<Modem>(velsim::ModemTiming{0ms, 0ms});
    modem->set_outcome("7", velsim::DialOutcome::Busy);
    modem->set_outcome("6", velsim::DialOutcome::NoDialtone);
    modem->set_outcome("8", velsim::DialOutcome::Silent);
  }
  std::vector<std::shared_ptr<PanelDevice>> panels{panel(Generation::Older, 0, 6), panel(Generation::Newer, 1, 12),
                                                   panel(Generation::Newer, 128, 0)};
  for (const auto& p : panels) arm(*p, modem.get(), fault);
  const bool checked = !with_modem && (fault & 15) == 0;

  velsim::panels::LineSession session(panels, "fuzz", speaker, modem, 0ms);
  for (std::size_t at = 0; at < host.size(); at += chunk) {
    const auto sent = session.answer(host.subspan(at, std::min(chunk, host.size() - at))).joined();
    if (checked) expectReplyStart(sent);
    if (quiet_after_chunks) {
      const auto settled = session.end_of_input().joined();
      if (checked) expectReplyStart(settled);
      (void)session.unprompted();
    }
  }
  const auto settled = session.end_of_input().joined();
  if (checked) expectReplyStart(settled);
  return 0;
}
