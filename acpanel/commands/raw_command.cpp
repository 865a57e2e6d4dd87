/*
 * Turns the hex text in the caller buffer into request bytes, sends them unchanged with
 * exchangeRaw, and writes the reply's status and data back as hex, or a fixed message, over
 * characters 6-65 of the same buffer. Every write goes through writeText, which never writes past
 * the buffer's 66 characters.
 */
#include "acpanel/commands/raw_command.h"

#include <cstring>
#include <string>
#include <string_view>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/result_text.h"
#include "acpanel/wire.h"

namespace acpanel::raw {

namespace {

constexpr std::string_view kNoResponse = "NO RESPOSE";
constexpr std::string_view kCommandError = "COMMAND ERROR";

// `text` from character 6, then zero bytes up to character 65, or only
// `zeros` of them.
void writeText(char* buffer, std::string_view text, std::size_t zeros = kBufferLength) {
  std::memcpy(buffer + kTextStart, text.data(), text.size());
  // room is what the text leaves of characters 6-65; a 60-character result leaves 0, so no zero is
  // written.
  const std::size_t room = kBufferLength - kTextStart - text.size();
  std::memset(buffer + kTextStart + text.size(), 0, zeros < room ? zeros : room);
}

}  // namespace

std::optional<frames::Bytes> requestOf(const char* buffer) {
  const char* text = buffer + kTextStart;
  const std::size_t length = strnlen(text, kLongestText);
  // A text that fills all 60 characters without its zero gives an empty request, not nothing.
  if (length == kLongestText) return frames::Bytes{};
  frames::Bytes bytes;
  for (std::size_t i = 0; i < length; i += 2) {
    const std::optional<std::uint8_t> high = forms::hexDigit(text[i]);
    if (!high) return std::nullopt;
    // An odd last digit becomes a byte of its own: "ABC" gives 0xAB, 0x0C.
    if (i + 1 == length) {
      bytes.push_back(*high);
      break;
    }
    const std::optional<std::uint8_t> low = forms::hexDigit(text[i + 1]);
    if (!low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

int send(commands::PanelLine& line, const frames::Bytes& request, char* buffer) {
  const frames::ReplyRule rule{frames::ReplyRule::Kind::Any};
  const ReplyWait wait{kFirstByteMs, kReplyArea};
  // Only an unanswered try is repeated; after three the buffer holds the no-response text and the
  // code is 'R'.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const Exchanged exchanged = line.exchangeRaw(request, rule, wait);
    if (!exchanged.answered()) {
      writeText(buffer, kNoResponse, 49);
      continue;
    }
    const int code = exchanged.code();
    if (code == wire::kRejected) {
      writeText(buffer, kCommandError);
      return code;
    }
    // Other failing codes return with nothing written here.
    if (code != 'S') return code;
    const frames::Bytes& data = exchanged.checked.data;
    // A status byte and 29 data bytes make 60 hex characters, exactly characters 6-65; a longer
    // reply would not fit and is 'W'.
    if (data.size() > kMostReplyData) return 'W';
    writeText(buffer, text::hex(exchanged.checked.status) + text::hex(data));
    return 'S';
  }
  return 'R';
}

}  // namespace acpanel::raw
