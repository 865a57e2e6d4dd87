/*
 * Builds request frames and judges replies, both once they are complete and while they are still
 * arriving. request adds the preamble, the address and an XOR of the command and data bytes. check
 * finds the status after the preamble and address, tests the XOR from the status on, then tests
 * the status and data length against a ReplyRule. completeLength uses the same status position and
 * the rule's data length so that a reader can stop as soon as a whole frame has arrived and passes
 * check.
 */
#include "acpanel/frames.h"

#include "acpanel/wire.h"

namespace acpanel::frames {

namespace {

// Where the status byte stands: after one or more preamble bytes and the
// address; nothing when the reply does not begin that way (yet).
std::optional<std::size_t> statusIndex(std::span<const std::uint8_t> reply, std::uint8_t address) {
  // Example: 81 81 07 FB with address 07 gives 3. A reply that has no preamble, or a different
  // address after it, gives nothing.
  std::size_t i = 0;
  while (i < reply.size() && reply[i] == wire::kPreamble) ++i;
  if (i == 0 || i >= reply.size() || reply[i] != address) return std::nullopt;
  return i + 1;
}

// The count of data bytes a reply with `status` carries under `rule`;
// nothing when the status is not one the rule takes or the count is open.
std::optional<std::size_t> dataLengthOf(std::uint8_t status, const ReplyRule& rule) {
  // Rejections carry no data under any rule, so their length is known even for raw commands.
  if (status == wire::kRejected || status == wire::kRefused) return 0;
  switch (rule.kind) {
    case ReplyRule::Kind::Setting:
      if (status == wire::kAccepted || (rule.acceptF8 && status == wire::kAcceptedAlso)) return 0;
      return std::nullopt;
    case ReplyRule::Kind::Query:
      if (status == rule.command) return rule.dataLength;
      if (rule.otherStatus != 0 && status == rule.otherStatus) return rule.otherLength;
      if (rule.acceptFC && status == wire::kNothingLeft) return 0;
      return std::nullopt;
    case ReplyRule::Kind::Any:
      // Any has no fixed length, so completeLength never ends reading early for raw commands.
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Bytes request(std::uint8_t address, std::span<const std::uint8_t> commandAndData) {
  Bytes frame(wire::kPreambleLength, wire::kPreamble);
  frame.push_back(address);
  // The address is not part of the XOR: command D2 with no data gets check byte D2.
  std::uint8_t check = 0;
  for (std::uint8_t b : commandAndData) {
    frame.push_back(b);
    check ^= b;
  }
  frame.push_back(check);
  return frame;
}

Bytes request(std::uint8_t address, std::uint8_t command, std::span<const std::uint8_t> data) {
  Bytes commandAndData{command};
  commandAndData.insert(commandAndData.end(), data.begin(), data.end());
  return request(address, commandAndData);
}

CheckedReply check(std::span<const std::uint8_t> reply, std::uint8_t address, const ReplyRule& rule) {
  CheckedReply out;
  if (reply.size() < wire::kShortestReply) return out;
  const auto at = statusIndex(reply, address);
  // The status and a check byte must follow the address.
  if (!at || *at + 1 >= reply.size()) return out;
  std::uint8_t sum = 0;
  // A matching check byte makes status, data and check XOR to zero: FB followed by FB gives 0.
  for (std::size_t i = *at; i < reply.size(); ++i) sum ^= reply[i];
  if (sum != 0) return out;

  out.status = reply[*at];
  // Data is everything between the status and the last byte, which is the check byte.
  out.data.assign(reply.begin() + static_cast<std::ptrdiff_t>(*at + 1), reply.end() - 1);
  if (out.status == wire::kRejected || out.status == wire::kRefused) {
    out.code = out.status;
    return out;
  }
  bool good = false;
  switch (rule.kind) {
    case ReplyRule::Kind::Setting:
      good = out.status == wire::kAccepted || (rule.acceptF8 && out.status == wire::kAcceptedAlso);
      break;
    case ReplyRule::Kind::Query:
      // For example, status E5 with one data byte when two are due fails here even though its
      // check byte is right.
      good = (out.status == rule.command && out.data.size() == rule.dataLength) ||
             (rule.otherStatus != 0 && out.status == rule.otherStatus && out.data.size() == rule.otherLength) ||
             (rule.acceptFC && out.status == wire::kNothingLeft && out.data.empty());
      break;
    case ReplyRule::Kind::Any:
      good = true;
      break;
  }
  out.code = good ? 'S' : 'W';
  return out;
}

std::optional<std::size_t> completeLength(std::span<const std::uint8_t> received, std::uint8_t address,
                                          const ReplyRule& rule) {
  const auto at = statusIndex(received, address);
  if (!at || *at >= received.size()) return std::nullopt;
  const auto dataLength = dataLengthOf(received[*at], rule);
  if (!dataLength) return std::nullopt;
  // Example: 81 07 D2 plus one data byte and a check puts the status at 2, so total is 2 + 1 + 1 +
  // 1 = 5.
  const std::size_t total = *at + 1 + *dataLength + 1;
  if (received.size() < total) return std::nullopt;
  // The length came from the status, so only a bad check byte gives 'W' here, and reading then
  // goes on. 0xFA and 0xFD give their own codes and so end the read.
  if (check(received.first(total), address, rule).code == 'W') return std::nullopt;
  return total;
}

}  // namespace acpanel::frames
