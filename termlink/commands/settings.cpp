/*
 * Builds WriteCommands for terminal settings. set() fills param and payload, and some builders add
 * an old-type form, a sub, or fixed results for old-type terminals and failed handshakes. Numeric
 * inputs pass through byteOf or 2-byte appends. Text inputs are checked against frame room, and
 * address and port text is parsed as decimal, with out-of-range values throwing BadArgument before
 * anything is sent.
 */
#include "termlink/commands/settings.h"

#include <cctype>

#include "termlink/commands/arguments.h"

namespace termlink::commands {

namespace {

enum SetParam : std::uint8_t {
  kClock = 1,
  kUserCode = 4,
  kMachineNumber = 5,
  kPassword = 6,
  kRepeatLimit = 16,
  kStartUpMessage = 17,
  kUnregisteredMessage = 18,
  kRelay = 20,
  kCardKey = 24,
  kNetwork = 27,
};
// Used with the kAdd, kDelete and kClear subs rather than set's default sub.
constexpr std::uint8_t kBells = 15;

enum OldCode : std::uint8_t { kOldClock = 2, kOldMachineNumber = 4, kOldPassword = 7, kOldBell = 24 };

// The most a frame body can carry after the command's four bytes.
constexpr std::size_t kMaxPayload = 255 - 4;

// Leaves sub and every old-type field at WriteCommand's defaults. Callers add those themselves.
WriteCommand set(std::uint8_t param, Bytes payload) {
  WriteCommand c;
  c.param = param;
  c.payload = std::move(payload);
  return c;
}

// Old-type commands that LAN twins do not have: `lanResult` instead.
void oldForm(WriteCommand& c, std::uint8_t code, Bytes data, bool lan, int lanResult) {
  // With lan set, an old-type terminal receives nothing and the write returns lanResult. Otherwise
  // the captured code and data form the old-type command.
  if (lan) c.oldTypeResult = lanResult;
  else c.old = [code, data] { return OldCommand {code, data}; };
}

// A decimal text as a number; anything else is 0.
// Too many digits for any field: -1.
long decimalOrZero(const std::string& text) {
  if (text.empty()) return 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
  }
  // Traces: "192" gives 192, "19a" gives 0, "" gives 0, and "1234567890" gives -1. Up to 9 digits
  // always fit in a long.
  return text.size() > 9 ? -1 : std::stol(text);
}

// The first four dot-separated parts of an address text, one byte each.
void appendAddress(Bytes& out, const std::string& text) {
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    std::size_t dot = text.find('.', start);
    // Once the text runs out, start is past its end, so each remaining part is "" and becomes 0.
    std::string piece = start > text.size() ? "" : text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    long value = decimalOrZero(piece);
    if (value < 0 || value > 255) throw BadArgument("address part outside 0..255: " + piece);
    out.push_back(static_cast<std::uint8_t>(value));
    // Trace for "10.0.1": the parts are 10, 0 and 1, then start is 7, which is past the size of 6,
    // so the fourth byte is 0. Text after a fourth dot is ignored.
    start = dot == std::string::npos ? text.size() + 1 : dot + 1;
  }
}

}  // namespace

WriteCommand clockSetting(const ClockValue& t) {
  const std::uint8_t month = byteOf(t.month), day = byteOf(t.day), hour = byteOf(t.hour),
                     minute = byteOf(t.minute), second = byteOf(t.second), weekday = byteOf(t.weekday);
  if (t.year < 0) throw BadArgument("negative year");
  // Years above 2000 are reduced by 2000, so 2024 becomes 24 and 99 stays 99. The modulo keeps the
  // result in one byte.
  const std::uint8_t newYear = static_cast<std::uint8_t>((t.year > 2000 ? t.year - 2000 : t.year) % 256);
  const std::uint8_t newWeekday = weekday == 7 ? 0 : weekday;
  WriteCommand c = set(kClock, {newYear, month, day, hour, minute, second, newWeekday});
  // The old-type form keeps the low byte of the full year, so 2024 gives 232.
  const std::uint8_t oldYear = static_cast<std::uint8_t>(t.year & 0xFF);
  c.old = [=] { return OldCommand {kOldClock, Bytes {oldYear, month, day, hour, minute, second, weekday}}; };
  return c;
}

WriteCommand oneByteSetting(OneByteSetting param, int value) { return set(param, {byteOf(value)}); }

WriteCommand machineNumberSetting(int number, bool lan) {
  WriteCommand c = set(kMachineNumber, {byteOf(number)});
  // The old-type form reuses the new payload's single byte, and LAN gives 1.
  oldForm(c, kOldMachineNumber, c.payload, lan, 1);
  return c;
}

WriteCommand passwordSetting(int password, bool lan) {
  Bytes value;
  appendBe16(value, password);
  WriteCommand c = set(kPassword, value);
  oldForm(c, kOldPassword, value, lan, -1);
  return c;
}

WriteCommand userCodeSetting(const std::string& code) {
  if (code.size() > kUserCodeBytes) throw BadArgument("user code longer than 4 characters");
  Bytes value(code.begin(), code.end());
  // A shorter code is padded with zero bytes to kUserCodeBytes, so "12" becomes '1', '2', 0, 0.
  value.resize(kUserCodeBytes, 0);
  return set(kUserCode, value);
}

WriteCommand relaySetting(int on, int seconds) { return set(kRelay, {byteOf(on), byteOf(seconds)}); }

WriteCommand repeatLimitSetting(int mode, int minutes) {
  Bytes value {byteOf(mode)};
  appendBe16(value, minutes);
  return set(kRepeatLimit, value);
}

std::string trimmedMessage(const std::string& text) {
  // The cast to unsigned keeps bytes 0x80 and above, such as GBK text, from being trimmed as
  // control bytes.
  auto blankOrControl = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blankOrControl(text[begin])) ++begin;
  while (end > begin && blankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

WriteCommand messageSetting(MessageKind kind, const std::string& text) {
  const std::string message = trimmedMessage(text);
  // The +1 is for the length byte, so at most 250 message bytes fit.
  if (message.size() + 1 > kMaxPayload) throw BadArgument("message longer than a frame carries");
  Bytes value {static_cast<std::uint8_t>(message.size())};
  value.insert(value.end(), message.begin(), message.end());
  return set(kind == MessageKind::StartUp ? kStartUpMessage : kUnregisteredMessage, value);
}

WriteCommand bellSetting(int bell, int hour, int minute, bool lan) {
  WriteCommand c = set(kBells, {byteOf(bell), byteOf(hour), byteOf(minute)});
  // Adds an entry to the bell list, so setting a bell uses the kAdd sub.
  c.sub = kAdd;
  oldForm(c, kOldBell, c.payload, lan, -1);
  return c;
}

WriteCommand bellDeletion(int bell) {
  if (bell == 0) {
    // An empty payload with kClear removes every bell.
    WriteCommand all = set(kBells, {});
    all.sub = kClear;
    return all;
  }
  WriteCommand one = set(kBells, {byteOf(bell)});
  one.sub = kDelete;
  return one;
}

WriteCommand cardKeySetting(const int (&values)[10]) {
  Bytes value;
  for (int v : values) value.push_back(byteOf(v));
  WriteCommand c = set(kCardKey, value);
  // Both results are fixed at -1: key writes have no old-type form, and a failed handshake gives
  // -1.
  c.oldTypeResult = -1;
  c.handshakeFailure = -1;
  return c;
}

WriteCommand networkSetting(const std::string& ip, const std::string& gateway, const std::string& mask,
                              const std::string& target, const std::string& port) {
  Bytes value;
  // The four addresses take 16 bytes in order: ip, gateway, mask, target.
  for (const std::string* address : {&ip, &gateway, &mask, &target}) appendAddress(value, *address);
  // An empty or non-decimal port becomes 0. Ten or more digits give -1, which the range check
  // rejects.
  long portNumber = decimalOrZero(port);
  if (portNumber < 0 || portNumber > 0xFFFF) throw BadArgument("port outside 0..65535: " + port);
  appendBe16(value, static_cast<int>(portNumber));
  return set(kNetwork, value);
}

}  // namespace termlink::commands
