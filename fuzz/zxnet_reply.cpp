// The fingerprint transport's reply reader: `replyComplete` on the reply as
// it grows and `decodeReply` on every part of it. Input: two bytes giving
// the data length asked for (little-endian, folded to the largest block a
// reply may carry), then the reply.
//
// What must hold: a reply is never complete before ten bytes, and the
// first length at which it is complete is ten (no data asked for, a refusal
// or a wrong header) or twelve plus the data length; once complete it stays
// so. A decoded reply comes only from complete bytes with the reply marks,
// its value and acknowledgement are the header's, and an accepted reply
// with data copies exactly the bytes after the data marker; any other
// leaves the caller's data alone. A reply built from a value and data
// decodes back to them. Every part of the reply and the data area are heap
// blocks of their exact size, so a read or write past either is reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "zxnet/packets.h"

namespace {

namespace zx = velmora::zxnet;

constexpr std::uint8_t kUntouched = 0xE7;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

// Bytes on a heap block of their own size.
struct ExactBlock {
  explicit ExactBlock(std::span<const std::uint8_t> bytes)
      : block(new std::uint8_t[bytes.size()]), size(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), block.get());
  }
  ExactBlock(std::size_t n, std::uint8_t fill) : block(new std::uint8_t[n]), size(n) {
    std::fill_n(block.get(), n, fill);
  }
  std::span<std::uint8_t> span() const { return {block.get(), size}; }
  std::unique_ptr<std::uint8_t[]> block;
  std::size_t size;
};

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

bool marked(std::span<const std::uint8_t> reply) {
  return reply.size() >= 2 && reply[0] == 0xAA && reply[1] == 0x55;
}

// decodeReply on the first `got` bytes, against what the header says.
void checkDecode(std::span<const std::uint8_t> reply, std::size_t n, bool complete) {
  const ExactBlock part(reply);
  const ExactBlock data(n, kUntouched);
  const auto decoded = zx::decodeReply(part.span(), data.span());
  const auto untouched = [&] {
    return std::all_of(data.block.get(), data.block.get() + n, [](std::uint8_t b) { return b == kUntouched; });
  };
  if (!decoded) {
    expect(untouched(), "a reply that did not decode wrote to the data");
    if (!complete || !marked(reply)) return;
    expect(n > 0 && reply[3] == 1 && !(reply[10] == 0x55 && reply[11] == 0xAA),
           "a complete reply with its marks not decoded");
    return;
  }
  expect(complete, "an incomplete reply decoded");
  expect(marked(reply), "a reply without its marks decoded");
  expect(decoded->accepted == (reply[3] == 1), "acceptance is not the header's acknowledgement");
  expect(decoded->value == le32(reply, 4), "the value is not the header's");
  if (decoded->accepted && n > 0) {
    expect(reply.size() >= zx::kReplyDataOffset + n, "data decoded from beyond the bytes received");
    expect(reply[10] == 0x55 && reply[11] == 0xAA, "data decoded without its marker");
    expect(std::memcmp(data.block.get(), reply.data() + zx::kReplyDataOffset, n) == 0,
           "the data are not the bytes after the marker");
  } else {
    expect(untouched(), "a refusal or a reply without data wrote to the data");
  }
}

void checkGrowing(std::span<const std::uint8_t> reply, std::size_t n) {
  // Only the header bytes and the length decide completeness: every length
  // up to a little past the header, the lengths around the full reply, and
  // the whole input are enough.
  std::vector<std::size_t> lengths;
  for (std::size_t k = 0; k <= std::min<std::size_t>(reply.size(), 16); ++k) lengths.push_back(k);
  for (const std::size_t k : {zx::kReplyDataOffset + n - 1, zx::kReplyDataOffset + n, zx::kReplyDataOffset + n + 1,
                              reply.size()}) {
    if (k > 16 && k <= reply.size()) lengths.push_back(k);
  }
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());

  const std::size_t full = n == 0 ? zx::kReplyHeaderSize : zx::kReplyDataOffset + n;
  bool was_complete = false;
  for (const std::size_t k : lengths) {
    const ExactBlock part(reply.first(k));
    const bool complete = zx::replyComplete(part.span(), n);
    if (was_complete) expect(complete, "a complete reply became incomplete as more bytes came");
    if (complete && !was_complete) {
      expect(k >= zx::kReplyHeaderSize, "complete before the header arrived");
      const bool data_follows = marked(reply) && reply[3] == 1;
      expect(k == (data_follows ? full : zx::kReplyHeaderSize),
             "complete at a length that is neither the header's nor the full reply's");
    }
    if (!complete) expect(k < full, "the full reply not seen complete");
    was_complete = complete;
    checkDecode(reply.first(k), n, complete);
  }
}

// An accepted reply with the input's bytes as its value and data.
void checkBuilt(std::span<const std::uint8_t> bytes, std::size_t n) {
  if (bytes.size() < 4 + n) return;
  std::vector<std::uint8_t> reply{0xAA, 0x55, 1, 1, bytes[0], bytes[1], bytes[2], bytes[3], 0, 0};
  if (n > 0) {
    reply.push_back(0x55);
    reply.push_back(0xAA);
    reply.insert(reply.end(), bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n));
  }
  const ExactBlock frame(reply);
  expect(zx::replyComplete(frame.span(), n), "a built reply not seen complete");
  const ExactBlock data(n, kUntouched);
  const auto decoded = zx::decodeReply(frame.span(), data.span());
  expect(decoded && decoded->accepted && decoded->value == le32(bytes, 0), "a built reply read back otherwise");
  expect(std::equal(data.block.get(), data.block.get() + n, bytes.begin() + 4),
         "a built reply's data read back otherwise");
  if (n > 0) {
    const ExactBlock cut(frame.span().first(frame.size - 1));
    expect(!zx::replyComplete(cut.span(), n), "an accepted reply complete one byte short");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t n = (std::size_t{data[0]} | std::size_t{data[1]} << 8) % (zx::kMaxReadBlock + 1);
  const std::span<const std::uint8_t> reply(data + 2, size - 2);
  checkGrowing(reply, n);
  checkBuilt(reply, n);
  return 0;
}
