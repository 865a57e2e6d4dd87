// The ZX30P transports' reply readers: a packet line with a push queue over
// a link whose bytes are the fuzzer's, driving a command, a block read, on-
// line reads of two machines, a block write and a second command. The link's
// descriptor always polls readable, so no wait ever runs.
//
// Input: an options byte (bits 0-1: the most bytes one read returns, 1, 5,
// 13 or all), a byte of area size (0 to 255), a byte of block size (1 to
// 256), the option byte the calls carry, then what the terminal sends:
// chunks of a length byte and that many bytes (the last cut to what is
// left). The first read after each packet written takes the next chunk;
// reads without a packet before them take what is left of the current one.
//
// What must hold: every packet written carries the marks and the option
// byte in byte 12; a pushed record handed out is the asked machine's and
// stands whole in what the terminal sent (marks, zero bytes, record, sum),
// with the pushed mark as its status; an answered command has a reply
// header there with the same value whose acknowledgement is 1 when
// accepted and neither 1 nor the pushed mark when refused (a pushed record
// is never a reply); an accepted block read's first block stands there
// after a data marker. Every chunk is read to its end before the next is
// taken, so what the terminal sent is the chunks joined. The area and the record buffers are heap blocks of their
// exact size, so a write past either is reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/chunked_link.h"
#include "zxnet/calls.h"
#include "zxnet/exchanges.h"
#include "zxnet/packets.h"

namespace {

using fuzzing::ChunkedLink;
using Bytes = std::vector<std::uint8_t>;

namespace zx = velmora::zxnet;

constexpr int kWaitMs = 8000;
constexpr int kMostOnlineReads = 8;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

bool contains(std::span<const std::uint8_t> input, const Bytes& part) {
  return std::search(input.begin(), input.end(), part.begin(), part.end()) != input.end();
}

void putLe(Bytes& out, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A reply header of that acceptance and value somewhere in the input.
bool hasReplyHeader(std::span<const std::uint8_t> input, bool accepted, std::uint32_t value) {
  for (std::size_t at = 0; at + zx::kReplyHeaderSize <= input.size(); ++at) {
    const std::uint8_t* p = input.data() + at;
    if (p[0] != 0xAA || p[1] != 0x55) continue;
    const bool ackFits = accepted ? p[3] == 1 : p[3] != 1 && p[3] != zx::kPushedAck;
    const std::uint32_t v = p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
    if (ackFits && v == value) return true;
  }
  return false;
}

void checkPackets(const ChunkedLink& link, std::uint8_t option) {
  for (const Bytes& packet : link.written()) {
    expect(packet.size() >= zx::kCommandPacketSize, "a packet shorter than its header");
    expect(packet[0] == 0x55 && packet[1] == 0xAA, "a packet without its marks");
    expect(packet[12] == option && packet[13] == 0, "the option byte is not the call's");
  }
}

void checkCommand(std::span<const std::uint8_t> input, const zx::Outcome& outcome) {
  if (!outcome.ok) return;
  expect(hasReplyHeader(input, outcome.accepted, outcome.value), "an answer that no reply in the input carries");
}

// On-line reads of `machine` until one fails; each record checked.
void readOnline(zx::PacketLine& line, std::span<const std::uint8_t> input, std::uint8_t machine) {
  for (int i = 0; i < kMostOnlineReads; ++i) {
    auto buf = std::make_unique<std::uint8_t[]>(zx::kPushedRecordSize);
    std::uint16_t status = 0;
    std::uint32_t value = 0;
    if (zx::callReadPushed(&line, machine, buf.get(), zx::kPushedRecordSize, &status, &value, kWaitMs) != 1) return;
    expect(status == zx::kPushedAck, "a pushed record without the pushed mark");
    Bytes frame{0xAA, 0x55, machine, zx::kPushedAck};
    putLe(frame, value, 4);
    putLe(frame, 0, 2);
    frame.push_back(0x55);
    frame.push_back(0xAA);
    std::uint16_t sum = 0;
    for (std::size_t k = 0; k < zx::kPushedRecordSize; ++k) {
      frame.push_back(buf[k]);
      sum = static_cast<std::uint16_t>(sum + buf[k]);
    }
    putLe(frame, sum, 2);
    expect(contains(input, frame), "a pushed record that the input does not hold whole, or another machine's");
  }
}

// The chunks of `input` joined, as ChunkedLink cuts them.
Bytes joinedChunks(std::span<const std::uint8_t> input) {
  Bytes sent;
  while (!input.empty()) {
    const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
    sent.insert(sent.end(), input.begin() + 1, input.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    input = input.subspan(1 + n);
  }
  return sent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static constexpr std::size_t kMostPerRead[] = {1, 5, 13, SIZE_MAX};
  const std::size_t areaSize = data[1];
  const std::uint32_t blockSize = data[2] + 1u;
  const std::uint8_t option = data[3];
  const std::span<const std::uint8_t> chunks(data + 4, size - 4);
  const Bytes input = joinedChunks(chunks);
  ChunkedLink link(chunks, kMostPerRead[data[0] & 3], ChunkedLink::ChunkPer::Answer);
  zx::PacketBuffer buffer{};
  zx::PushQueue queue;
  zx::PacketLine line(link, buffer, &queue);

  checkCommand(input, zx::exchangeCommand(line, {1, 0x96, 0x10, option}, kWaitMs));

  const std::unique_ptr<std::uint8_t[]> area(new std::uint8_t[areaSize == 0 ? 1 : areaSize]);
  const std::span<std::uint8_t> areaSpan(area.get(), areaSize);
  const zx::Outcome read = zx::readArea(line, areaSpan, {1, 0x91, 0, option}, blockSize, kWaitMs);
  if (read.ok && read.accepted && areaSize > 0) {
    Bytes first{0x55, 0xAA};
    first.insert(first.end(), area.get(), area.get() + std::min<std::size_t>(areaSize, blockSize));
    expect(contains(input, first), "a block read whose data the input does not hold after a marker");
  }

  readOnline(line, input, 1);
  readOnline(line, input, 2);
  (void)zx::writeArea(line, areaSpan, {1, 0x98, 0, option}, blockSize, kWaitMs);
  checkCommand(input, zx::exchangeCommand(line, {1, 0x80, 0, option}, kWaitMs));
  readOnline(line, input, 1);

  checkPackets(link, option);
  return 0;
}
