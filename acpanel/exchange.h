// One exchange with a panel: purge, write the request frame, read the reply
// within the command's waits and check it; the acknowledgements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "acpanel/frames.h"
#include "acpanel/wire.h"
#include "platform/link/link.h"

namespace acpanel {

using velmora::link::Link;

// The panel a call talks to: the open port's link and the address byte.
struct Target {
  Link& link;
  int port;
  std::uint8_t address;
};

// The reply waits of a command.
struct ReplyWait {
  int firstByteMs = wire::kFirstByteMs;      // for the first byte after the write
  std::size_t area = wire::kDefaultArea;     // reading stops at this many bytes
};

// What came back from one request.
struct Exchanged {
  frames::Bytes reply;           // every byte read
  frames::CheckedReply checked;  // code 'R' when no byte came
  bool answered() const { return !reply.empty(); }
  int code() const { return checked.code; }
};

// Purges both directions, writes the request frame of `command` and `data`,
// reads the reply (see exchange.cpp for when reading ends) and checks it
// against `rule`. Nothing read: code 'R'.
Exchanged exchange(const Target& target, std::uint8_t command, std::span<const std::uint8_t> data,
                   const frames::ReplyRule& rule, const ReplyWait& wait = {});

// The same with the command byte and data given as one span (raw commands).
Exchanged exchangeRaw(const Target& target, std::span<const std::uint8_t> commandAndData,
                      const frames::ReplyRule& rule, const ReplyWait& wait = {});

// Answers the panel after a record or mode reply: 0xFB 0xFB when `good`,
// else 0xFA 0xFA.
void acknowledge(const Target& target, bool good);

}  // namespace acpanel
