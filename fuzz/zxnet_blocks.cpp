// The fingerprint transport's block transfers: `readArea` and `writeArea`
// (block packets, receiving each reply, refusals, retries of a written
// block) and `exchangeCommand`, over a link whose replies are the fuzzer's
// bytes. The link's descriptor always polls readable, so no wait for a
// reply ever runs: once the bytes for one packet are read the line reads
// as closed at once, instead of after the reply's time limit.
//
// Input: an options byte (bits 0-1: the most bytes one read returns, 1, 5,
// 13 or all; bits 2-3: a read, a write or a plain command), two bytes of
// area size (little-endian, below 4096), a byte of block size (1 to 256),
// then the terminal's replies: chunks of a length byte and that many bytes
// (the last cut to what is left; length 0 is a terminal that stays silent).
// The first read after each packet written takes the next chunk.
//
// What must hold: every packet written is a well-formed command or data
// packet of the call's machine, command and parameter, with block indices
// 0, 1, 2, ... (a written block repeated at most three times), each block's
// length the rest of the area up to the block size; a transfer that ends
// accepted sent every block; a written block carries the area's bytes.
// The area is a heap block of its exact size, so a write past it is
// reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/chunked_link.h"
#include "zxnet/exchanges.h"
#include "zxnet/packets.h"

namespace {

using fuzzing::ChunkedLink;

namespace zx = velmora::zxnet;

constexpr int kWaitMs = 8000;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// The header of a packet of `command`; its block index and length.
void expectHeader(const std::vector<std::uint8_t>& packet, const zx::Command& command) {
  expect(packet.size() >= zx::kCommandPacketSize, "a packet shorter than its header");
  expect(packet[0] == 0x55 && packet[1] == 0xAA, "a packet without its marks");
  expect(packet[2] == command.machine && packet[3] == command.code && le32(packet, 4) == command.param,
         "a packet of another machine, command or parameter");
  expect(packet[12] == 0 && packet[13] == 0, "a packet header not ending in two zero bytes");
}

// The blocks the written packets name, in order, checked against the area.
void checkTransfer(const std::vector<std::vector<std::uint8_t>>& written, const zx::Command& command,
                   std::span<const std::uint8_t> area, std::uint32_t blockSize, bool writing,
                   const zx::Outcome& outcome) {
  const std::uint64_t blocks = zx::blockCount(area.size(), blockSize);
  std::uint64_t block = 0;
  int repeats = 0;
  for (const auto& packet : written) {
    expectHeader(packet, command);
    const std::uint16_t index = le16(packet, 8);
    if (writing && block > 0 && index == block - 1) {
      expect(++repeats < zx::kWriteBlockAttempts, "a block written more than three times");
    } else {
      expect(index == block, "block indices out of order");
      ++block;
      repeats = 0;
    }
    expect(index < blocks, "a block beyond the area");
    const std::uint64_t offset = std::uint64_t{index} * blockSize;
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, area.size() - offset));
    expect(le16(packet, 10) == length, "a block of the wrong length");
    if (!writing) {
      expect(packet.size() == zx::kCommandPacketSize, "a block read asked with more than a command packet");
      continue;
    }
    expect(packet.size() == length + zx::kDataPacketFraming, "a data packet of the wrong size");
    expect(packet[14] == 0x55 && packet[15] == 0xAA, "a data packet without its data marker");
    expect(std::equal(area.begin() + static_cast<std::ptrdiff_t>(offset),
                      area.begin() + static_cast<std::ptrdiff_t>(offset + length), packet.begin() + 16),
           "a data packet that does not carry the area's bytes");
  }
  if (outcome.ok && outcome.accepted) expect(block == blocks, "a transfer accepted before its last block");
}

void checkCommand(const std::vector<std::vector<std::uint8_t>>& written, const zx::Command& command) {
  expect(!written.empty() && written.size() <= zx::kCommandAttempts, "a command sent no packet or too many");
  for (const auto& packet : written) {
    expectHeader(packet, command);
    expect(packet.size() == zx::kCommandPacketSize && le16(packet, 8) == zx::kPlainCommandIndex &&
               le16(packet, 10) == 0,
           "a plain command that is not a plain command packet");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static constexpr std::size_t kMostPerRead[] = {1, 5, 13, zx::kPacketBufferSize};
  const std::size_t mostPerRead = kMostPerRead[data[0] & 3];
  const unsigned call = (data[0] >> 2) & 3;
  const std::size_t areaSize = (std::size_t{data[1]} | std::size_t{data[2]} << 8) % 4096;
  const std::uint32_t blockSize = 1u + data[3];
  const zx::Command command{static_cast<std::uint8_t>(1 + data[0] % 7), static_cast<std::uint8_t>(0xA0 + call),
                            0x01020304u * data[3]};

  ChunkedLink link(std::span(data + 4, size - 4), mostPerRead, ChunkedLink::ChunkPer::Write);
  auto buffer = std::make_unique<zx::PacketBuffer>();
  zx::PacketLine line(link, *buffer);

  std::unique_ptr<std::uint8_t[]> area(new std::uint8_t[areaSize]);
  for (std::size_t i = 0; i < areaSize; ++i) area[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const std::span<std::uint8_t> areaSpan(area.get(), areaSize);

  switch (call) {
    case 0: {
      const zx::Outcome outcome = zx::readArea(line, areaSpan, command, blockSize, kWaitMs);
      checkTransfer(link.written(), command, areaSpan, blockSize, false, outcome);
      break;
    }
    case 1: {
      const std::vector<std::uint8_t> original(areaSpan.begin(), areaSpan.end());
      const zx::Outcome outcome = zx::writeArea(line, areaSpan, command, blockSize, kWaitMs);
      expect(std::equal(original.begin(), original.end(), areaSpan.begin()), "a written area changed");
      checkTransfer(link.written(), command, areaSpan, blockSize, true, outcome);
      break;
    }
    default: {
      const zx::Outcome outcome = zx::exchangeCommand(line, command, kWaitMs);
      expect(outcome.ok || !outcome.accepted, "a failed exchange that says it was accepted");
      checkCommand(link.written(), command);
      break;
    }
  }
  return 0;
}
