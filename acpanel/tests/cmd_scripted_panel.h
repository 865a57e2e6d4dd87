// A panel line for command tests: records every request and
// acknowledgement and answers from a script of whole replies (an empty
// reply is silence). Replies pass through the real reply checks.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "acpanel/commands/panel_line.h"
#include "acpanel/frames.h"

namespace acpanel::testing {

using Bytes = frames::Bytes;

inline constexpr std::uint8_t kAddress = 7;

// A reply frame from the panel: preamble, address, status, data, check.
inline Bytes replyFrame(std::uint8_t status, const Bytes& data = {}) {
  Bytes frame{0x81, 0x81, 0x81, kAddress, status};
  std::uint8_t check = status;
  for (const std::uint8_t byte : data) {
    frame.push_back(byte);
    check ^= byte;
  }
  frame.push_back(check);
  return frame;
}

struct SentRequest {
  std::uint8_t command;
  Bytes data;
  ReplyWait wait;
};

class ScriptedPanel : public commands::PanelLine {
 public:
  std::deque<Bytes> replies;        // answered in order; silence once empty
  std::vector<SentRequest> sent;
  std::vector<bool> acknowledgements;

  Exchanged exchange(std::uint8_t command, std::span<const std::uint8_t> data, const frames::ReplyRule& rule,
                     const ReplyWait& wait) override {
    sent.push_back({command, Bytes(data.begin(), data.end()), wait});
    return answer(rule);
  }
  Exchanged exchangeRaw(std::span<const std::uint8_t> commandAndData, const frames::ReplyRule& rule,
                        const ReplyWait& wait) override {
    const std::uint8_t command = commandAndData.empty() ? 0 : commandAndData[0];
    const auto data = commandAndData.empty() ? commandAndData : commandAndData.subspan(1);
    sent.push_back({command, Bytes(data.begin(), data.end()), wait});
    return answer(rule);
  }
  void acknowledge(bool good) override { acknowledgements.push_back(good); }

 private:
  Exchanged answer(const frames::ReplyRule& rule) {
    Exchanged out;
    if (!replies.empty()) {
      out.reply = replies.front();
      replies.pop_front();
    }
    if (out.reply.empty()) {
      out.checked.code = 'R';
    } else {
      out.checked = frames::check(out.reply, kAddress, rule);
    }
    return out;
  }
};

}  // namespace acpanel::testing
