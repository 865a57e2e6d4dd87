/*
 * Talks to a dial-up modem with AT commands over an open port link. Each command is "AT", its text
 * and a carriage return, sent through line::sendPurged so that older bytes are never read as its
 * answer. Answers are then read against a Deadline: initialise waits for any expected byte, and
 * dial waits for the first character of an answer line. The status bits come from the port's modem
 * input lines. A present carrier stops dial and hang-up before they touch DTR, and ends initialise
 * only after its command was sent.
 */
#include "acpanel/modem.h"

#include <cstring>

#include "acpanel/acpanel.h"
#include "acpanel/line.h"
#include "acpanel/port_table.h"
#include "platform/clock.h"

namespace acpanel::modem {

namespace {

using velmora::link::Link;
using velmora::link::ModemAccess;
using velmora::link::ModemOutput;
using velmora::link::ReadStatus;
using velmora::platform::Deadline;

constexpr int kInitAnswerMs = 2000;
constexpr int kDialAnswerMs = 30000;
constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';

bool sendCommand(Link& link, std::string_view body) {
  std::string text = "AT";
  text += body;
  text += static_cast<char>(kCr);
  return line::sendPurged(link, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The first byte within the wait that is one of `wanted`.
bool answerAmong(Link& link, std::string_view wanted, int ms) {
  const Deadline deadline(ms);
  for (;;) {
    // Reads in chunks of up to 64 bytes until the deadline and skips bytes outside `wanted`, so an
    // answer of "\r\nOK\r\n" matches "OK0" on its O.
    auto result = link.read(64, deadline);
    if (result.status != ReadStatus::Data) return false;
    for (std::uint8_t b : result.bytes) {
      if (wanted.find(static_cast<char>(b)) != std::string_view::npos) return true;
    }
  }
}

// The first character of the modem's answer line: line feeds skipped, a
// carriage return ends the line once a character was read. 0 for none.
char answerLine(Link& link, int ms) {
  const Deadline deadline(ms);
  // Example: for "\r\n1\r" the first CR is skipped because nothing has been read yet, the LF is
  // skipped, '1' is kept and returned at the next CR. A character with no CR before the deadline
  // is still returned.
  char first = 0;
  for (;;) {
    auto result = link.read(1, deadline);
    if (result.status != ReadStatus::Data) return first;
    const std::uint8_t b = result.bytes.front();
    if (b == kLf) continue;
    if (b == kCr) {
      if (first != 0) return first;
      continue;
    }
    if (first == 0) first = static_cast<char>(b);
  }
}

}  // namespace

int statusBits(Link& link) {
  velmora::link::ModemInputs inputs;
  // A port whose inputs cannot be read counts as 0, so carrierPresent is then false.
  if (link.readModemInputs(inputs) != ModemAccess::Done) return 0;
  return (inputs.cts ? ACP_MODEM_CTS : 0) | (inputs.dsr ? ACP_MODEM_DSR : 0) | (inputs.ring ? ACP_MODEM_RING : 0) |
         (inputs.dcd ? ACP_MODEM_CARRIER : 0);
}

bool carrierPresent(Link& link) { return statusBits(link) == ACP_MODEM_CARRIER; }

Link* portLink(const char* portText) {
  if (portText == nullptr) return nullptr;
  int port = port_table::current();
  bool digits = true;
  // The loop stops at the first non-digit, so a shorter text is never read past its terminator.
  // "017" names port 17 and makes it current; "300" or "1x" falls back to the current port.
  for (std::size_t i = 0; i < 3 && digits; ++i) digits = portText[i] >= '0' && portText[i] <= '9';
  if (digits && std::strncmp(portText, "256", 3) <= 0) {
    port = (portText[0] - '0') * 100 + (portText[1] - '0') * 10 + (portText[2] - '0');
    if (port < port_table::kFirstPort || port > port_table::kLastPort) return nullptr;
    port_table::setCurrent(port);
  }
  return port_table::link(port);
}

int initialise(Link& link, std::string_view initText) {
  link.setModemOutput(ModemOutput::Dtr, true);
  sendCommand(link, initText.empty() ? kDefaultInit : initText);
  if (carrierPresent(link)) return ACP_CARRIER;
  return answerAmong(link, "OK0", kInitAnswerMs) ? ACP_SUCCESS : ACP_WRONG_REPLY;
}

int dial(Link& link, std::string_view number) {
  if (carrierPresent(link)) return ACP_CARRIER;
  link.setModemOutput(ModemOutput::Dtr, true);
  sendCommand(link, std::string("DT") + std::string(number));
  // Only the first character of the answer line counts. Any other character, or none within 30 s,
  // gives ACP_NO_DIAL_ANSWER.
  switch (answerLine(link, kDialAnswerMs)) {
    case '1': case '5': case '9': return ACP_SUCCESS;
    case '3': case '6': case '7': case '8': return ACP_WRONG_REPLY;
    default: return ACP_NO_DIAL_ANSWER;
  }
}

int hangUp(Link& link) {
  if (carrierPresent(link)) return ACP_WRONG_REPLY;
  // Where the port has no DTR line (a pseudo-terminal) there is nothing to lower.
  link.setModemOutput(ModemOutput::Dtr, false);
  return ACP_SUCCESS;
}

}  // namespace acpanel::modem
