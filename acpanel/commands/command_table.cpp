/*
 * Holds one row for each panel call, giving its command byte, argument count, encoder, expected
 * reply, wait and result format, and runs a call from its row. run encodes the arguments and
 * derives the reply rule, then makes one exchange through PanelLine. It writes the status byte's
 * hex followed by the formatted reply into the result, then acknowledges the panel for rows with
 * an Answer setting. Most encoders are built by templates from the argument-form parsers.
 */
#include "acpanel/commands/command_table.h"

#include <array>
#include <stdexcept>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/reply_formats.h"
#include "acpanel/commands/result_text.h"
#include "acpanel/wire.h"

namespace acpanel::commands {

namespace {

// ---------------------------------------------------------------------------
// Argument pieces: each parses one argument and appends its bytes.

void append(Bytes& out, std::uint8_t byte) { out.push_back(byte); }
template <std::size_t n>
void append(Bytes& out, const std::array<std::uint8_t, n>& bytes) {
  // Appends a parsed array's bytes in order, for forms such as card and period that give several
  // bytes.
  out.insert(out.end(), bytes.begin(), bytes.end());
}

using Piece = bool (*)(const char* text, Bytes& out);

template <auto parse>
bool put(const char* text, Bytes& out) {
  // Wraps a parser so its bytes are appended only on success; a refused argument appends nothing
  // and makes the wrapper return false.
  const auto value = parse(text);
  if (!value) return false;
  append(out, *value);
  return true;
}

// The arguments in order, each in its form.
template <Piece... pieces>
Encoded inOrder(Args args) {
  Bytes out;
  std::size_t next = 0;
  // The && fold runs the pieces left to right and stops at the first refusal, so args[next++]
  // hands each piece its own argument in order.
  const bool good = (pieces(args[next++], out) && ...);
  if (!good) return Encoded::refused();
  // A refusal code of 0 marks a successful encoding.
  return {0, out};
}

// Flag characters packed into one byte, the first argument in bit 0.
template <std::size_t count>
Encoded packedFlags(Args args) {
  std::uint8_t bits = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::uint8_t> bit = forms::flagBit(args[i]);
    if (!bit) return Encoded::refused();
    // Example for set_buzzic with "1", "0", "1", "1": 1 + 4 + 8 = 0x0D.
    bits = static_cast<std::uint8_t>(bits | *bit << i);
  }
  return {0, {bits}};
}

// A character from `first` to `last`, sent as the character itself.
template <char first, char last>
std::optional<std::uint8_t> characterIn(const char* text) {
  // The range is tested on the first character only; set_pw_ctl sends "1" to "4" as the characters
  // 0x31 to 0x34.
  if (text == nullptr || text[0] < first || text[0] > last) return std::nullopt;
  return static_cast<std::uint8_t>(text[0]);
}

// A digit character from `first` to `last`, sent as its value.
template <char first, char last>
std::optional<std::uint8_t> digitIn(const char* text) {
  const std::optional<std::uint8_t> character = characterIn<first, last>(text);
  if (!character) return std::nullopt;
  // Example: digitIn<'1', '9'> turns "4" into the byte 4.
  return static_cast<std::uint8_t>(*character - '0');
}

// `digits` decimal digits at most `max`, sent as one byte.
template <int digits, unsigned max>
std::optional<std::uint8_t> smallNumber(const char* text) {
  const std::optional<unsigned> value = forms::decimalAtMost(text, digits, max);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

// The two BCD pairs of set_auto's time and of set_wiegand's digits.
std::optional<std::array<std::uint8_t, 2>> autoOpenTime(const char* text) { return forms::bcdPairs(text, 59); }
std::optional<std::array<std::uint8_t, 2>> wiegandDigits(const char* text) { return forms::bcdPairs(text, 99); }

// ---------------------------------------------------------------------------
// Encoders that do more than put their arguments in order.

Encoded setTime(Args args) {
  const char* text = args[0];
  // All 14 characters must be digits before the seven BCD pairs are range-checked.
  if (forms::decimal(text, 14) == std::nullopt) return Encoded::refused();
  struct Range {
    unsigned min, max;
  };
  static constexpr std::array<Range, 7> kRanges{{{0, 99}, {1, 12}, {1, 31}, {0, 6}, {0, 23}, {0, 59}, {0, 59}}};
  Bytes out;
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    // Example: "25031501134500" gives 0x25 0x03 0x15 0x01 0x13 0x45 0x00, and a fourth pair above
    // 06 is refused.
    const auto pair = forms::bcdPairWithin(text + 2 * i, kRanges[i].min, kRanges[i].max);
    if (!pair) return Encoded::refused();
    out.push_back(*pair);
  }
  return {0, out};
}

Encoded setPlid(Args args) {
  const auto first = forms::decimalAtMost(args[0], 2, 7);
  const auto second = forms::decimalAtMost(args[1], 2, 7);
  std::array<std::uint8_t, 4> flags{};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const auto bit = forms::flagBit(args[2 + i]);
    if (!bit) return Encoded::refused();
    flags[i] = *bit;
  }
  // The four flags are read before this test, but the call is refused unless both numbers (00 to
  // 07) and all four flags are good.
  if (!first || !second) return Encoded::refused();
  // Example: "05", "03" with flags "1", "0", "1", "1" gives 5 + 8 = 13, then 3, then 1 + 2 = 3.
  return {0,
          {static_cast<std::uint8_t>(*first + 8 * flags[0]), static_cast<std::uint8_t>(*second + 8 * flags[1]),
           static_cast<std::uint8_t>(flags[2] + 2 * flags[3])}};
}

Encoded setFacility(Args args) {
  Bytes out;
  // The flag is sent as a character and the count as a digit value from 0 to 8.
  if (!put<forms::flag>(args[0], out) || !put<digitIn<'0', '8'>>(args[1], out)) return Encoded::refused();
  for (int i = 0; i < 8; ++i) {
    // Eight three-digit numbers, 24 characters, are always read from the third argument, whatever
    // the count says.
    if (args[2] == nullptr || !put<forms::byteNumber>(args[2] + 3 * i, out)) return Encoded::refused();
  }
  return {0, out};
}

Encoded setWiegand(Args args) {
  return inOrder<put<forms::flag>, put<forms::flag>, put<forms::flag>, put<wiegandDigits>>(args);
}

Encoded setAuto(Args args) { return inOrder<put<forms::flag>, put<autoOpenTime>>(args); }

// Key numbers 3, 7, 11, ... are refused with "Z".
Encoded keyNumberFirst(const char* text, Encoded rest) {
  // The key number is checked before the rest of the encoding, so a bad number, or "03" (which
  // gives 'Z'), takes precedence over a bad key text.
  const std::optional<unsigned> key = forms::decimalAtMost(text, 2, 63);
  if (!key) return Encoded::refused();
  if (*key % 4 == 3) return Encoded::refused('Z');
  if (rest.refusal != 0) return rest;
  // The key number byte goes in front of the six key bytes, giving seven bytes in all.
  rest.data.insert(rest.data.begin(), static_cast<std::uint8_t>(*key));
  return rest;
}

Encoded changeKey(Args args) {
  return keyNumberFirst(args[0], inOrder<put<forms::key>>(args.subspan(1)));
}

Encoded changeKeyIc(Args args) {
  // The key letter is checked but not sent.
  Encoded rest = inOrder<put<forms::key>>(args.subspan(2));
  // A bad letter is refused in the same way as a bad key text, but a bad key number still takes
  // precedence in keyNumberFirst.
  if (!forms::keyLetter(args[1])) rest = Encoded::refused();
  return keyNumberFirst(args[0], rest);
}

Encoded alarmPass(Args args) {
  Bytes out;
  if (!forms::flag(args[0]) || !put<forms::pin>(args[1], out)) return Encoded::refused();
  // The PIN bytes come first and the flag character last; for example, "1" with "1234" gives 0x12
  // 0x34 0x31.
  out.push_back(*forms::flag(args[0]));
  return {0, out};
}

Encoded xAlarmPass(Args args) {
  Bytes out;
  if (!forms::flag(args[0]) || !put<forms::pin>(args[1], out) || !put<forms::pin>(args[2], out)) {
    return Encoded::refused();
  }
  out.push_back(*forms::flag(args[0]));
  return {0, out};
}

// rst_cntl takes no arguments and always sends the same two bytes.
Encoded fixedResetData(Args) { return {0, {0xEB, 0xEB}}; }

// ---------------------------------------------------------------------------
// The table.

constexpr Expect setting() { return {}; }
// The fields are, in order, query, reply data length, acceptNothingLeft and acceptF8. Only
// set_maxc takes this form.
constexpr Expect settingOrF8() { return {false, 0, false, true}; }
constexpr Expect query(std::size_t length) { return {true, length, false, false}; }
// On such a row the nothing-left status is accepted in place of data, and the result is that
// status's hex alone.
constexpr Expect queryOrNothing(std::size_t length) { return {true, length, true, false}; }

constexpr ReplyWait waits(int firstByteMs, std::size_t area) { return {firstByteMs, area}; }
// Keeps the default first-byte wait and sets only the area size.
constexpr ReplyWait area(std::size_t bytes) { return {wire::kFirstByteMs, bytes}; }
const ReplyWait kDefault{};

using forms::byteNumber;
using forms::card;
using forms::cardClass;
using forms::flag;
using forms::period;
using forms::word;
using forms::zoneDay;
using forms::zoneMode;
using namespace replies;

// Each name appears once, but some command bytes are shared by two rows that differ only in
// argument forms or format, such as set_hol and set_holic. Rows with a null encoder send no data.
// The last number in the req_mem and req_ram rows is the index of the request byte that holds the
// reply length.
const std::array kTable{
    // Panel control, counters and clock.
    CommandRow{"rst_cntl", 0xEB, 0, fixedResetData, setting(), kDefault},
    CommandRow{"rst_alarm", 0xC8, 0, nullptr, setting(), kDefault},
    CommandRow{"rst_panel", 0xEC, 1, inOrder<put<smallNumber<2, 7>>>, setting(), kDefault},
    CommandRow{"pc_open", 0xBD, 0, nullptr, setting(), kDefault},
    CommandRow{"clr_hol", 0xCD, 0, nullptr, setting(), kDefault},
    CommandRow{"del_allx", 0xE6, 0, nullptr, setting(), kDefault},
    CommandRow{"del_allc", 0xCE, 0, nullptr, setting(), kDefault},
    CommandRow{"req_totx", 0xE5, 0, nullptr, query(2), area(15), fiveDigits},
    CommandRow{"req_totc", 0xD4, 0, nullptr, query(2), area(15), fiveDigits},
    CommandRow{"req_maxt", 0xD7, 0, nullptr, query(2), kDefault, fiveDigits},
    CommandRow{"req_maxc", 0xD1, 0, nullptr, query(2), kDefault, fiveDigits},
    CommandRow{"req_n_tns", 0xD8, 0, nullptr, query(4), area(15), transactionCounts},
    CommandRow{"req_drt", 0xD2, 0, nullptr, query(1), kDefault, threeDigits},
    CommandRow{"req_dot", 0xD3, 0, nullptr, query(1), kDefault, threeDigits},
    CommandRow{"req_adjust", 0xA1, 0, nullptr, query(1), kDefault, threeDigits},
    CommandRow{"req_ver", 0xB2, 0, nullptr, query(1), waits(800, wire::kDefaultArea), allHex},
    CommandRow{"req_mode", 0xEA, 0, nullptr, query(1), area(15), panelMode, Answer::GoodOrNegative},
    CommandRow{"req_time", 0xED, 0, nullptr, query(7), area(15), allHex},
    CommandRow{"set_time", 0xEE, 1, setTime, setting(), kDefault},
    // Settings.
    CommandRow{"set_maxc", 0xC9, 1, inOrder<put<word>>, settingOrF8(), kDefault},
    CommandRow{"set_drt", 0xCA, 1, inOrder<put<byteNumber>>, setting(), kDefault},
    CommandRow{"set_dot", 0xCB, 2, inOrder<put<byteNumber>, put<byteNumber>>, setting(), kDefault},
    CommandRow{"set_debl", 0xE2, 2, inOrder<put<byteNumber>, put<byteNumber>>, setting(), kDefault},
    CommandRow{"set_adjust", 0xA2, 1, inOrder<put<smallNumber<3, 127>>>, setting(), kDefault},
    CommandRow{"set_auto", 0xBF, 2, setAuto, setting(), kDefault},
    CommandRow{"set_pw_ctl", 0xC5, 2, inOrder<put<flag>, put<characterIn<'1', '4'>>>, setting(), kDefault},
    CommandRow{"enab_pass", 0xF3, 2, inOrder<put<flag>, put<flag>>, setting(), kDefault},
    CommandRow{"set_anti", 0xA0, 2, inOrder<put<flag>, put<flag>>, setting(), kDefault},
    CommandRow{"interf_enab", 0xB6, 1, inOrder<put<flag>>, setting(), kDefault},
    CommandRow{"interf_enabic", 0xB6, 2, packedFlags<2>, setting(), kDefault},
    CommandRow{"set_buzz", 0xB5, 4, inOrder<put<flag>, put<flag>, put<flag>, put<flag>>, setting(), area(15)},
    CommandRow{"set_buzzic", 0xB5, 4, packedFlags<4>, setting(), area(15)},
    CommandRow{"enab_alarm", 0xC6, 7,
               inOrder<put<flag>, put<flag>, put<flag>, put<flag>, put<flag>, put<flag>, put<flag>>, setting(),
               kDefault},
    CommandRow{"enab_alarmic", 0xC6, 7, packedFlags<7>, setting(), kDefault},
    CommandRow{"set_plid", 0xEF, 6, setPlid, setting(), kDefault},
    CommandRow{"set_wiegand", 0xA3, 4, setWiegand, setting(), kDefault},
    CommandRow{"set_facility", 0xA4, 3, setFacility, setting(), kDefault},
    CommandRow{"req_facility", 0xA5, 0, nullptr, query(10), area(25), facility},
    CommandRow{"req_auto", 0xBE, 0, nullptr, query(3), area(20), autoOpen},
    // Cards.
    CommandRow{"send_card", 0xDF, 3, inOrder<put<card>, put<forms::pin>, put<cardClass>>, setting(),
               waits(2000, wire::kDefaultArea)},
    CommandRow{"del_card", 0xCF, 1, inOrder<put<card>>, setting(), kDefault},
    CommandRow{"req_card", 0xDE, 1, inOrder<put<card>>, queryOrNothing(6), waits(500, 15), storedCard},
    CommandRow{"send_expc", 0xE9, 2, inOrder<put<card>, put<forms::bcdDate>>, setting(), waits(60, wire::kDefaultArea)},
    CommandRow{"req_expc", 0xE8, 1, inOrder<put<card>>, queryOrNothing(6), area(15), expiry},
    CommandRow{"del_expc", 0xE7, 1, inOrder<put<card>>, setting(), kDefault},
    // Time zones and holidays.
    CommandRow{"set_tz", 0xDB, 6,
               inOrder<put<forms::zoneNumber>, put<zoneDay>, put<period>, put<period>, put<period>, put<period>>, setting(),
               kDefault},
    CommandRow{"req_tz", 0xDA, 2, inOrder<put<forms::zoneNumber>, put<zoneDay>>, queryOrNothing(18), area(25), zonePeriods},
    CommandRow{"set_sz", 0xE4, 4, inOrder<put<zoneMode>, put<forms::dayCode>, put<period>, put<period>>,
               setting(), kDefault},
    CommandRow{"set_hol", 0xD6, 1, inOrder<put<forms::holiday>>, setting(), kDefault},
    CommandRow{"set_holic", 0xD6, 1, inOrder<put<forms::packedHoliday>>, setting(), kDefault},
    CommandRow{"req_hol", 0xD5, 0, nullptr, queryOrNothing(2), area(30), storedHoliday, Answer::GoodRecord},
    CommandRow{"req_holic", 0xD5, 0, nullptr, queryOrNothing(2), area(30), storedPackedHoliday,
               Answer::GoodRecord},
    // Keys and alarm PINs.
    CommandRow{"change_key", 0xB1, 2, changeKey, setting(), waits(300, wire::kDefaultArea)},
    CommandRow{"change_keyic", 0xB1, 3, changeKeyIc, setting(), waits(300, wire::kDefaultArea)},
    CommandRow{"alarm_pass", 0xB0, 2, alarmPass, setting(), kDefault},
    CommandRow{"x_alarm_pass", 0xB0, 3, xAlarmPass, setting(), kDefault},
    // Memory: the reply holds as many bytes as the request's count.
    CommandRow{"req_mem", 0xB3, 2, inOrder<put<forms::hexPair>, put<smallNumber<2, 30>>>, query(0), area(60),
               eachThreeDigits, Answer::None, 1},
    CommandRow{"req_ram", 0xC2, 2, inOrder<put<word>, put<digitIn<'1', '9'>>>, query(0), area(40),
               eachThreeDigits, Answer::None, 2},
};

}  // namespace

// The table is static, so the span stays valid for the whole program.
std::span<const CommandRow> commandTable() { return kTable; }

// Searches the rows by name and throws out_of_range when none matches.
const CommandRow& commandRow(std::string_view name) {
  for (const CommandRow& row : kTable) {
    if (row.name == name) return row;
  }
  throw std::out_of_range("no panel command row");
}

frames::ReplyRule replyRule(const CommandRow& row, Data request) {
  frames::ReplyRule rule;
  if (row.expect.query) {
    std::size_t length = row.expect.dataLength;
    // Example: req_mem with "1A", "05" sends 0x1A 0x05 and expects 5 data bytes. req_ram's count
    // is at index 2, after its two-byte word.
    if (row.replyLengthFrom >= 0) length = request[static_cast<std::size_t>(row.replyLengthFrom)];
    rule = frames::ReplyRule::query(row.command, length, row.expect.acceptNothingLeft);
  } else {
    rule = frames::ReplyRule::setting();
    // A setting expects no data; only acceptF8 is taken from the row.
    rule.acceptF8 = row.expect.acceptF8;
  }
  return rule;
}

int run(PanelLine& line, const CommandRow& row, Args args, std::string& result) {
  result.clear();
  // A wrong argument count is a programming error and throws; it is not reported as a result code.
  if (args.size() != row.argumentCount) throw std::invalid_argument("panel command arguments");
  Encoded request;
  if (row.encode != nullptr) request = row.encode(args);
  // A refused argument returns before anything is sent; the code is the encoder's own, such as 'Z'
  // from keyNumberFirst.
  if (request.refusal != 0) return request.refusal;

  const frames::ReplyRule rule = replyRule(row, request.data);
  const Exchanged exchanged = line.exchange(row.command, request.data, rule, row.wait);
  int code = exchanged.code();
  bool good = false;
  if (code == 'S') {
    const std::uint8_t status = exchanged.checked.status;
    // On a row that accepts it, the nothing-left status gives just its hex. good stays false, so
    // the panel is not acknowledged.
    if (status == wire::kNothingLeft && row.expect.acceptNothingLeft) {
      result = text::hex(status);
    } else if (row.expect.query && exchanged.checked.data.size() != rule.dataLength) {
      code = 'W';  // the formats read exactly the expected bytes
    } else {
      // Each format receives both the reply data and the request data. A row without a format
      // gives only the status hex, and a format that refuses the data turns the call into 'W'.
      const std::optional<std::string> tail =
          row.format != nullptr ? row.format(exchanged.checked.data, request.data) : std::string();
      if (tail) {
        result = text::hex(status) + *tail;
        good = true;
      } else {
        code = 'W';
      }
    }
  }
  // Positive acknowledgment follows only a fully formatted reply.
  if (row.answer != Answer::None && good) line.acknowledge(true);
  // req_mode's row is acknowledged negatively on any 'W', whether it came from the exchange or
  // from the checks above.
  if (row.answer == Answer::GoodOrNegative && code == 'W') line.acknowledge(false);
  return code;
}

}  // namespace acpanel::commands
