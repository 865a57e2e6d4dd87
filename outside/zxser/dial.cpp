/*
 * Checks a telephone number against the dial characters and dials it with an ATDT command, then
 * reads the modem's answer until one line decides. Bytes gather into lines ended by CR or LF;
 * blank lines and the echoed AT command are skipped, and the first other line gives the verdict.
 */
#include "outside/zxser/dial.h"

#include <string_view>

#include "platform/clock.h"

namespace velmora::zxser {

namespace {

constexpr std::size_t kMaxTelephone = 63;
constexpr std::string_view kDialCharacters = "0123456789*#,PTW";

enum class Verdict { Undecided, Connected, Refused };

Verdict verdictOf(std::string_view line) {
  // CONNECT, "CONNECT " with more after it, or 1 means connected; any other non-blank line is a
  // refusal.
  if (line.empty() || line.starts_with("AT")) return Verdict::Undecided;  // blank or the echo
  if (line == "1" || line == "CONNECT" || line.starts_with("CONNECT ")) return Verdict::Connected;
  return Verdict::Refused;
}

}  // namespace

bool validTelephone(const std::string& number) {
  return !number.empty() && number.size() <= kMaxTelephone &&
         number.find_first_not_of(kDialCharacters) == std::string::npos;
}

bool dial(velmora::link::Link& line, const std::string& number, int waitMs) {
  line.purgeInput();
  const std::string command = "ATDT" + number + "\r";
  if (!line.write({reinterpret_cast<const std::uint8_t*>(command.data()), command.size()})) return false;
  // A single deadline covers the whole wait, however many reads it takes.
  const velmora::platform::Deadline deadline(waitMs);
  std::string current;
  for (;;) {
    velmora::link::ReadResult r = line.read(256, deadline);
    // A time-out or a line error ends the dial as a failure.
    if (r.status != velmora::link::ReadStatus::Data) return false;
    for (std::uint8_t b : r.bytes) {
      if (b != '\r' && b != '\n') {
        current.push_back(static_cast<char>(b));
        continue;
      }
      const Verdict verdict = verdictOf(current);
      current.clear();
      // For "ATDT5551234\r\r\nNO CARRIER\r\n", the echo and the blank line stay undecided, and NO
      // CARRIER refuses.
      if (verdict != Verdict::Undecided) return verdict == Verdict::Connected;
    }
  }
}

}  // namespace velmora::zxser
