// The panel library's reply checker: `check` on a whole reply and
// `completeLength` on every part of it as it comes in. Input: a rule byte
// (bits 0-1: setting, query, any, query; bit 2: 0xF8 accepted; bit 3: 0xFC
// accepted), the address, the query's command byte and its data length
// (below 64), then the reply.
//
// What must hold: check answers only 'S', 'W', 250 or 253, and 'S' only for
// a status the rule takes with the data length it asks for; a complete
// length never lies beyond the bytes received, its frame passes check, and
// it stays the same as more bytes come; a frame built from a status and data
// for a panel's address (0 to 128) passes as that status and data, and fails
// for the next address. Every reply is read from a copy of its exact size,
// so a read past its end is reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "acpanel/frames.h"
#include "acpanel/wire.h"

namespace {

namespace frames = acpanel::frames;
namespace wire = acpanel::wire;
using Rule = frames::ReplyRule;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

Rule ruleOf(const std::uint8_t* head) {
  Rule rule;
  switch (head[0] & 3) {
    case 0: rule.kind = Rule::Kind::Setting; break;
    case 2: rule.kind = Rule::Kind::Any; break;
    default: rule.kind = Rule::Kind::Query; break;
  }
  rule.acceptF8 = (head[0] & 4) != 0;
  rule.acceptFC = (head[0] & 8) != 0;
  rule.command = head[2];
  rule.dataLength = head[3] & 0x3F;
  return rule;
}

// The bytes on a heap block of their own size.
struct ExactCopy {
  explicit ExactCopy(std::span<const std::uint8_t> bytes)
      : block(new std::uint8_t[bytes.size()]), size(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), block.get());
  }
  std::span<const std::uint8_t> span() const { return {block.get(), size}; }
  std::unique_ptr<std::uint8_t[]> block;
  std::size_t size;
};

// Where the status stands when the reply starts with preamble bytes and the address.
std::optional<std::size_t> statusAt(std::span<const std::uint8_t> reply, std::uint8_t address) {
  std::size_t i = 0;
  while (i < reply.size() && reply[i] == wire::kPreamble) ++i;
  if (i == 0 || i >= reply.size() || reply[i] != address) return std::nullopt;
  return i + 1;
}

void checkWhole(std::span<const std::uint8_t> reply, std::uint8_t address, const Rule& rule) {
  const frames::CheckedReply checked = frames::check(reply, address, rule);
  const int code = checked.code;
  expect(code == 'S' || code == 'W' || code == 250 || code == 253, "a result code check never gives");
  if (code == 'W') return;
  expect(reply.size() >= wire::kShortestReply, "a reply shorter than five bytes passed");
  const auto at = statusAt(reply, address);
  expect(at && *at + 1 < reply.size(), "a reply without preamble, address, status and check passed");
  expect(checked.status == reply[*at], "the status is not the byte after the address");
  expect(checked.data.size() == reply.size() - *at - 2, "the data are not the bytes between status and check");
  std::uint8_t sum = 0;
  for (std::size_t i = *at; i < reply.size(); ++i) sum ^= reply[i];
  expect(sum == 0, "a reply with a wrong check byte passed");
  if (code != 'S') {
    expect(checked.status == code, "250 or 253 for another status");
    return;
  }
  switch (rule.kind) {
    case Rule::Kind::Setting:
      expect(checked.status == wire::kAccepted || (rule.acceptF8 && checked.status == wire::kAcceptedAlso),
             "a setting passed with a status it does not take");
      break;
    case Rule::Kind::Query:
      expect((checked.status == rule.command && checked.data.size() == rule.dataLength) ||
                 (rule.acceptFC && checked.status == wire::kNothingLeft),
             "a query passed with another status or data length");
      break;
    case Rule::Kind::Any:
      break;
  }
}

// completeLength on every part of the reply as it grows.
void checkGrowing(std::span<const std::uint8_t> reply, std::uint8_t address, const Rule& rule) {
  std::optional<std::size_t> found;
  for (std::size_t n = 0; n <= reply.size(); ++n) {
    const ExactCopy part(reply.first(n));
    const auto complete = frames::completeLength(part.span(), address, rule);
    if (found) {
      expect(complete == found, "a complete length changed as more bytes came");
      continue;
    }
    if (!complete) continue;
    expect(*complete <= n, "a complete length beyond the bytes received");
    expect(*complete == n, "a complete frame found only after bytes beyond it");
    const frames::CheckedReply checked = frames::check(part.span().first(*complete), address, rule);
    const bool refusal = checked.status == wire::kRejected || checked.status == wire::kRefused;
    expect(checked.code == (refusal ? checked.status : 'S'), "a complete frame that fails its check");
    expect(refusal || rule.kind != Rule::Kind::Any, "a complete length where any length may come");
    found = complete;
  }
}

// A frame built from the reply's bytes as status and data.
void checkBuilt(std::span<const std::uint8_t> statusAndData, std::uint8_t address) {
  if (statusAndData.empty() || address > 128) return;
  const std::uint8_t status = statusAndData[0];
  const auto data = statusAndData.subspan(1);
  const ExactCopy frame(frames::request(address, statusAndData));
  expect(frame.size == wire::kPreambleLength + 2 + statusAndData.size(), "a frame of the wrong length");

  const frames::CheckedReply any = frames::check(frame.span(), address, Rule{Rule::Kind::Any});
  const bool refusal = status == wire::kRejected || status == wire::kRefused;
  expect(any.code == (refusal ? status : 'S'), "a built frame failed its check");
  expect(any.status == status && std::equal(any.data.begin(), any.data.end(), data.begin(), data.end()),
         "a built frame read back as other status or data");

  const Rule query = Rule::query(status, data.size());
  expect(refusal || frames::completeLength(frame.span(), address, query) == frame.size,
         "a built frame not seen complete");
  expect(frames::check(frame.span(), static_cast<std::uint8_t>(address + 1), query).code == 'W',
         "a frame for another address passed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const Rule rule = ruleOf(data);
  const std::uint8_t address = data[1];
  const std::span<const std::uint8_t> reply(data + 4, size - 4);
  checkWhole(reply, address, rule);
  checkGrowing(reply, address, rule);
  const auto at = statusAt(reply, address);
  checkBuilt(at ? reply.subspan(*at) : reply, address);
  return 0;
}
