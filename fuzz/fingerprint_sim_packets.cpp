// The fingerprint simulator's reading of what a host sends: the packet
// parser, the addressing and the terminals' command handlers behind it, on
// a serial line of two terminals of different kinds (machine 1, kind 101;
// machine 2, kind 202) or a LAN connection to the first, with records and
// enrolments stored.
//
// With bit 4 of the options byte, ZX30P terminals in their place (machine
// 1 of kind 1, machine 2 of kind 4; a LAN connection to the first), each
// verifying a user after every chunk: whatever they push while on-line
// reporting is on leaves as whole 34-byte frames between replies.
//
// Input: an options byte (bits 0-2: chunk size 1 to 128; bit 3: a LAN
// connection in place of the line), a fault byte (low nibble: the fault
// armed on every terminal; high nibble: how often, 15 always, or a count),
// then the host's bytes, fed in chunks of that size.
//
// What must hold besides ending: a second parser fed the whole input at
// once yields the same packets, skips as many bytes and holds as many; the
// packets and the bytes skipped and held account for every byte, each
// packet built again from its fields being as long as it took. Unless
// replies are armed to carry a wrong header, what the line sends for each
// chunk starts with the reply marks and the machine number of one of its
// terminals.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "sim/core/diagnostics.h"
#include "sim/core/line_devices.h"
#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/line_session.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/wire.h"
#include "sim/fingerprint/zx30p_device.h"
#include "sim/fingerprint/zx30p_wire.h"

namespace {

namespace fp = velsim::fingerprint;
namespace wire = velsim::fingerprint::wire;
using fp::FingerprintDevice;
using fp::Zx30pDevice;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

std::shared_ptr<FingerprintDevice> terminal(std::uint8_t machine, int kind, std::size_t records,
                                            std::size_t enrolments) {
  auto made = std::make_shared<FingerprintDevice>(machine, *fp::zx47v_by_kind(kind));
  made->fill(records, enrolments);
  made->modify([](fp::DeviceState& s) {
    s.product_text = "ZX47V";
    s.serial_text = "FZ0001";
    s.backup_number = 0x0A0B0C;
  });
  return made;
}

std::shared_ptr<Zx30pDevice> zx30p_terminal(std::uint8_t machine, int kind, std::size_t records,
                                            std::size_t enrolments) {
  auto made = std::make_shared<Zx30pDevice>(machine, kind);
  made->fill(records, enrolments);
  made->modify([kind](fp::Zx30pState& s) { s.names[1] = velsim::Bytes(kind <= 2 ? 220 : 174, 1); });
  return made;
}

// Low nibble of `fault`: which; high nibble: how often (15: always) or a count.
void arm(fp::Terminal& target, std::uint8_t fault) {
  const unsigned high = fault >> 4;
  const unsigned times = high == 15 ? fp::kAlways : 1 + high % 4;
  auto& f = target.faults();
  switch (fault & 15) {
    case 1: f.silence.arm(times); break;
    case 2: f.wrong_header.arm(times); break;
    case 3: f.refusal.arm(wire::kBadBlock, times); break;
    case 4: f.refusal.arm(8, times, wire::kStoreEnrolment); break;
    case 5: f.refusal.arm(wire::kBadBlock, times, std::nullopt, std::uint16_t{1}); break;
    case 6: f.split_reply.arm(fp::kFaultGap, times); break;
    case 7: f.stray_bytes.arm(std::chrono::milliseconds(0), times); break;
    case 8: f.stray_bytes.arm(fp::kFaultGap, times, {0xAA, 0x55}); break;
    case 9: f.late_copy.arm(fp::kFaultGap, times); break;
    case 10: f.drop_after_blocks.arm(high); break;
    case 11: f.count_above = 1 + high; break;
    default: break;
  }
}

// The bytes a packet takes on the line, built again from its fields.
std::size_t encodedSize(const fp::Packet& packet, fp::PacketParser::CarriesData carries_data) {
  if (packet.wake_up) return wire::kWakeUp.size();
  if (carries_data(packet.command) && packet.block != wire::kPlainBlock) {
    const auto bytes =
        fp::data_packet(packet.machine, packet.command, packet.param, packet.block, packet.data, packet.option);
    expect(bytes.size() == wire::kCommandPacketSize + wire::kDataFraming + packet.length,
           "a data packet whose data are not its length");
    return bytes.size();
  }
  return fp::command_packet(packet.machine, packet.command, packet.param, packet.block, packet.length, packet.option)
      .size();
}

void expectReplyStart(const velsim::Bytes& sent, bool serial) {
  if (sent.empty()) return;
  const bool machine = sent.size() > 2 && (sent[2] == 1 || (serial && sent[2] == 2));
  if (sent.size() >= wire::kReplySize && sent[0] == wire::kReplyMark0 && sent[1] == wire::kReplyMark1 && machine)
    return;
  std::fprintf(stderr, "the line sent something that is no terminal's reply\n");
  __builtin_trap();
}

void expectPushes(const velsim::Bytes& sent) {
  expect(sent.size() % velsim::fingerprint::zx30p_wire::kPushedFrameSize == 0, "a pushed frame cut short");
  for (std::size_t at = 0; at < sent.size(); at += velsim::fingerprint::zx30p_wire::kPushedFrameSize) {
    expect(sent[at] == wire::kReplyMark0 && sent[at + 1] == wire::kReplyMark1 &&
               sent[at + 3] == velsim::fingerprint::zx30p_wire::kPushedRecord,
           "a pushed frame without its marks");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  velsim::set_notes_enabled(false);
  const std::size_t chunk = 1u << (data[0] & 7);
  const bool serial = (data[0] & 8) == 0;
  const std::uint8_t fault = data[1];
  const std::span<const std::uint8_t> host(data + 2, size - 2);

  const bool zx30p = (data[0] & 16) != 0;
  std::vector<std::shared_ptr<fp::Terminal>> terminals;
  std::vector<std::shared_ptr<Zx30pDevice>> zx30p_terminals;
  if (zx30p) {
    zx30p_terminals = {zx30p_terminal(1, 1, 5, 3), zx30p_terminal(2, 4, 40, 2)};
    terminals.assign(zx30p_terminals.begin(), zx30p_terminals.end());
  } else {
    terminals = {terminal(1, 101, 5, 3), terminal(2, 202, 40, 2)};
  }
  for (const auto& t : terminals) arm(*t, fault);
  const bool checked = (fault & 15) != 2;  // only a wrong header spoils a reply's start
  const auto carries_data = terminals[0]->carries_data();

  std::unique_ptr<fp::LineSession> session;
  if (serial) {
    session = std::make_unique<fp::LineSession>(fp::terminal_devices(terminals), nullptr);
  } else {
    session = std::make_unique<fp::LineSession>(terminals[0], nullptr);
  }

  fp::PacketParser chunked(carries_data);
  std::vector<fp::Packet> packets;
  for (std::size_t at = 0; at < host.size(); at += chunk) {
    const auto part = host.subspan(at, std::min(chunk, host.size() - at));
    for (auto& p : chunked.feed(part)) packets.push_back(std::move(p));
    const auto output = session->answer(part);
    if (checked) expectReplyStart(output.joined(), serial);
    for (const auto& t : zx30p_terminals) t->punch(static_cast<std::uint32_t>(at));
    expectPushes(session->unprompted().joined());
  }

  fp::PacketParser whole(carries_data);
  const auto at_once = whole.feed(host);
  expect(at_once == packets, "the packets depend on how the bytes were cut");
  expect(whole.skipped() == chunked.skipped() && whole.pending() == chunked.pending(),
         "the bytes skipped or held depend on how the bytes were cut");
  std::size_t taken = 0;
  for (const auto& p : packets) taken += encodedSize(p, carries_data);
  expect(taken + chunked.skipped() + chunked.pending() == host.size(),
         "packets, skipped and held bytes do not account for the input");
  return 0;
}
