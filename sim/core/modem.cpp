/*
 * Implements the modem: take() walks the host's bytes one at a time, holding "+++" candidates in
 * data mode and collecting "AT" lines in command mode, and command_line() acts on each finished
 * line. tick() completes a held escape once the guard gap passes, and pass_reply() filters device
 * replies and may cut one off for the no-carrier fault. The calls that touch state, outcomes or
 * the line in progress take the one mutex.
 */
#include "sim/core/modem.h"

#include <algorithm>
#include <cctype>

#include "sim/core/json_text.h"

namespace velsim {

namespace {

constexpr int kOk = 0;
constexpr int kConnect = 1;
constexpr int kNoCarrier = 3;
constexpr int kError = 4;
constexpr int kNoDialtone = 6;
constexpr int kBusy = 7;
constexpr int kNoAnswer = 8;
// Characters after "AT" the command line holds; a longer line answers ERROR.
constexpr std::size_t kLongestCommand = 40;

const char* word_of(int code) {
  switch (code) {
    case kOk: return "OK";
    case kConnect: return "CONNECT";
    case kNoCarrier: return "NO CARRIER";
    case kNoDialtone: return "NO DIALTONE";
    case kBusy: return "BUSY";
    case kNoAnswer: return "NO ANSWER";
    default: return "ERROR";
  }
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

Modem::Modem(ModemTiming timing) : timing_(timing) {}

void Modem::set_outcome(const std::string& number, DialOutcome outcome) {
  std::lock_guard lock(mutex_);
  outcomes_[number] = outcome;
}

ModemState Modem::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

Bytes Modem::result(int code) const {
  // Numeric codes are one digit and CR, e.g. NO ANSWER gives "8\r"; verbal codes carry CR LF on
  // both sides.
  if (!state_.verbal) return {static_cast<std::uint8_t>('0' + code), '\r'};
  const std::string text = std::string("\r\n") + word_of(code) + "\r\n";
  return Bytes(text.begin(), text.end());
}

Modem::Routed Modem::take(ByteView input, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Routed routed;
  // Measured once per chunk from the previous chunk's time, so a first "+" counts only after a
  // quiet guard period.
  const bool after_guard = now - last_input_ >= timing_.guard;
  last_input_ = now;
  for (const auto byte : input) {
    if (!state_.command_mode) {
      // At most three pluses are held; a fourth or any other byte fails this test and releases the
      // held ones to the devices ahead of it.
      if (byte == '+' && pluses_ < 3 && (pluses_ > 0 || after_guard)) {
        ++pluses_;
        continue;
      }
      // Not an escape after all: the held pluses were data.
      routed.to_devices.insert(routed.to_devices.end(), static_cast<std::size_t>(pluses_), '+');
      pluses_ = 0;
      routed.to_devices.push_back(byte);
      continue;
    }
    // The mode is read per byte, so once a dial connects, later bytes of the same chunk are
    // already data.
    if (state_.echo) routed.answer.add(Bytes{byte});
    if (!in_line_) {
      if (byte == 'A' || byte == 'a') {
        in_line_ = true;
        line_.assign(1, static_cast<char>(byte));
      } else if (byte != '\r' && byte != '\n') {
        ++state_.dropped_bytes;
      }
      continue;
    }
    if (line_.size() == 1 && byte != 'T' && byte != 't') {
      // "A" not followed by "T" begins no command line; another "A" may.
      ++state_.dropped_bytes;
      if (byte == 'A' || byte == 'a') continue;
      in_line_ = false;
      if (byte != '\r' && byte != '\n') ++state_.dropped_bytes;
      continue;
    }
    if (byte == '\r') {
      in_line_ = false;
      // line_ keeps "AT" and at most 41 more characters: 40 after AT pass, a 41st marks the line
      // too long, and later ones are ignored until CR.
      if (line_.size() > 2 + kLongestCommand) {
        routed.answer.add(result(kError));
      } else {
        command_line(line_, routed.answer);
      }
    } else if (line_.size() <= 2 + kLongestCommand) {
      line_.push_back(static_cast<char>(byte));
    }
  }
  if (state_.command_mode || !state_.connected) {
    state_.dropped_bytes += routed.to_devices.size();
    routed.to_devices.clear();
  }
  return routed;
}

void Modem::command_line(const std::string& line, LineOutput& out) {
  const std::string text = upper(line);
  // Every line begins with "A" and "T" in either case, so after upper-casing the command starts at
  // index 2: "atdt555" gives rest "DT555" and number "555".
  const std::string rest = text.substr(2);
  if (rest.starts_with('D')) {
    std::string number = rest.substr(1);
    if (!number.empty() && (number[0] == 'T' || number[0] == 'P')) number.erase(0, 1);
    state_.dialled.push_back(number);
    const auto found = outcomes_.find(number);
    const auto outcome = found == outcomes_.end() ? DialOutcome::Connect : found->second;
    int code = kConnect;
    switch (outcome) {
      case DialOutcome::Connect: code = kConnect; break;
      case DialOutcome::NoCarrier: code = kNoCarrier; break;
      case DialOutcome::NoDialtone: code = kNoDialtone; break;
      case DialOutcome::Busy: code = kBusy; break;
      case DialOutcome::NoAnswer: code = kNoAnswer; break;
      // Silent records the number but answers nothing and changes no mode.
      case DialOutcome::Silent: return;
    }
    if (code == kConnect) {
      state_.connected = true;
      state_.command_mode = false;
    }
    // The dial delay: an empty first piece, then the result after the gap.
    out.pieces.emplace_back();
    out.pieces.push_back(result(code));
    out.gap = timing_.dial_delay;
    return;
  }
  if (rest == "H" || rest == "H0") {
    state_.connected = false;
    state_.command_mode = true;
    out.add(result(kOk));
    return;
  }
  if (rest == "O" || rest == "O0") {
    if (!state_.connected) {
      out.add(result(kNoCarrier));
      return;
    }
    state_.command_mode = false;
    out.add(result(kConnect));
    return;
  }
  // Answered OK; only E or V followed by a digit changes a setting, any digit but 0 meaning on, so
  // "ATE1V1" gives echo and words, while "&V0" is skipped.
  state_.init_strings.push_back(rest);
  for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
    if (rest[i] == '&' || !std::isdigit(static_cast<unsigned char>(rest[i + 1]))) continue;
    if (i > 0 && rest[i - 1] == '&') continue;
    if (rest[i] == 'E') state_.echo = rest[i + 1] != '0';
    if (rest[i] == 'V') state_.verbal = rest[i + 1] != '0';
  }
  out.add(result(kOk));
}

bool Modem::escape_waiting() const {
  std::lock_guard lock(mutex_);
  return pluses_ == 3;
}

LineOutput Modem::tick(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  LineOutput out;
  // Completes only after a guard gap without input following the third "+"; the modem stays
  // connected.
  if (pluses_ == 3 && now - last_input_ >= timing_.guard) {
    pluses_ = 0;
    state_.command_mode = true;
    out.add(result(kOk));
  }
  return out;
}

LineOutput Modem::pass_reply(LineOutput reply) {
  std::lock_guard lock(mutex_);
  // An empty reply passes untouched and leaves an armed fault unused; while disconnected or in
  // command mode a reply is discarded.
  if (reply.empty()) return reply;
  if (!state_.connected || state_.command_mode) return {};
  const auto k = no_carrier_.take();
  if (!k) return reply;
  Bytes all = reply.joined();
  // Armed with 5, a 12-byte reply keeps its first 5 bytes; pieces are joined, so the cut text and
  // NO CARRIER leave together, without a gap.
  all.resize(std::min<std::size_t>(all.size(), *k));
  state_.connected = false;
  state_.command_mode = true;
  LineOutput out;
  out.add(all);
  out.add(result(kNoCarrier));
  return out;
}

bool Modem::carries_data() const {
  std::lock_guard lock(mutex_);
  return state_.connected && !state_.command_mode;
}

namespace {

std::string quoted_list(const std::vector<std::string>& items) {
  std::string text = "[";
  for (const auto& item : items) text += (text.size() > 1 ? ", " : "") + json_quoted(item);
  return text + "]";
}

}  // namespace

std::string modem_state_json(const Modem& modem, std::string_view where) {
  const auto s = modem.snapshot();
  return "{\"line\": " + json_quoted(where) + ", \"modem\": {\"connected\": " + (s.connected ? "true" : "false") +
         ", \"command_mode\": " + (s.command_mode ? "true" : "false") + ", \"echo\": " + (s.echo ? "true" : "false") +
         ", \"verbal\": " + (s.verbal ? "true" : "false") + ", \"dropped_bytes\": " + std::to_string(s.dropped_bytes) +
         ", \"dialled\": " + quoted_list(s.dialled) + ", \"init_strings\": " + quoted_list(s.init_strings) + "}}";
}

}  // namespace velsim
