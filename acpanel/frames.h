// Request frames (preamble, address, command and data, XOR check) and the
// checks a reply must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace acpanel::frames {

using Bytes = std::vector<std::uint8_t>;

// 81 81 81, address, the bytes (command byte first), XOR of the bytes.
Bytes request(std::uint8_t address, std::span<const std::uint8_t> commandAndData);
Bytes request(std::uint8_t address, std::uint8_t command, std::span<const std::uint8_t> data = {});

// What a reply must be.
struct ReplyRule {
  enum class Kind {
    Setting,  // status 0xFB (or 0xF8 when acceptF8)
    Query,    // status = command, exactly dataLength data bytes
    Any,      // any status, any length (raw commands)
  };
  Kind kind = Kind::Setting;
  std::uint8_t command = 0;
  std::size_t dataLength = 0;
  bool acceptF8 = false;
  bool acceptFC = false;  // a query may answer 0xFC without data: nothing to report
  // A query that may also answer with a second status of its own length
  // (a record query: a transaction, or an event with status 0xF2); 0: none.
  std::uint8_t otherStatus = 0;
  std::size_t otherLength = 0;

  static ReplyRule setting() { return {}; }
  static ReplyRule query(std::uint8_t command, std::size_t dataLength, bool acceptFC = false) {
    return {Kind::Query, command, dataLength, false, acceptFC};
  }
  ReplyRule orAlso(std::uint8_t status, std::size_t length) const {
    ReplyRule rule = *this;
    rule.otherStatus = status;
    rule.otherLength = length;
    return rule;
  }
};

// A reply after its checks. `code` is 'S' when it passed (status and data
// then hold the reply), else 'W', 250 (0xFA) or 253 (0xFD).
struct CheckedReply {
  int code = 'W';
  std::uint8_t status = 0;
  Bytes data;  // between status and check byte
  bool passed() const { return code == 'S'; }
};

// Checks a whole reply as read: one or more preamble bytes, the address,
// the status, data and a check byte that makes the XOR from the status on
// zero; fewer than 5 bytes is 'W'. 0xFA/0xFD give 250/253 whatever the rule.
CheckedReply check(std::span<const std::uint8_t> reply, std::uint8_t address, const ReplyRule& rule);

// When `received` (the reply so far) already holds a complete frame that
// passes `rule` — a frame whose length is known from its status — its
// length; nothing while more bytes are due or the length cannot be known.
std::optional<std::size_t> completeLength(std::span<const std::uint8_t> received, std::uint8_t address,
                                          const ReplyRule& rule);

}  // namespace acpanel::frames
