// The panel's plain settings and queries as one table: command byte, the
// forms of the further arguments and how they become data bytes, the reply
// expected, its waits, how its data becomes the result text, and whether the
// panel is answered afterwards. `run` performs one row over a panel line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "acpanel/commands/panel_line.h"
#include "acpanel/exchange.h"
#include "acpanel/frames.h"

namespace acpanel::commands {

using Bytes = frames::Bytes;
using Args = std::span<const char* const>;
using Data = std::span<const std::uint8_t>;

// The data bytes of a request, or the code that refuses the call.
struct Encoded {
  int refusal = 0;  // 'V' or 'Z'; 0 when the arguments were good
  Bytes data;
  static Encoded refused(int code = 'V') { return {code, {}}; }
};
using Encoder = Encoded (*)(Args args);

// The result text after the status byte, from a good reply's data and the
// request's data; nothing makes the reply wrong.
using Formatter = std::optional<std::string> (*)(Data reply, Data request);

// What a good reply is.
struct Expect {
  bool query = false;           // status = command byte with exactly `dataLength` data bytes
  std::size_t dataLength = 0;
  bool acceptNothingLeft = false;  // status 0xFC answers "FC"
  bool acceptF8 = false;           // a setting that may also answer 0xF8
};

// When the panel is answered after the reply.
enum class Answer {
  None,
  GoodRecord,      // 0xFB 0xFB after a reply that passed every check (not after "FC")
  GoodOrNegative,  // also 0xFA 0xFA after every reply that ends in "W"
};

struct CommandRow {
  std::string_view name;  // the export
  std::uint8_t command = 0;
  std::size_t argumentCount = 0;
  Encoder encode = nullptr;  // nullptr: no data
  Expect expect;
  ReplyWait wait;
  Formatter format = nullptr;  // nullptr: the status alone
  Answer answer = Answer::None;
  int replyLengthFrom = -1;  // the request data byte that gives the reply's data length
};

std::span<const CommandRow> commandTable();

// The row of an export; throws std::out_of_range for an unknown name.
const CommandRow& commandRow(std::string_view name);

// The rule the reply of `row` must pass, for the request data `request`.
frames::ReplyRule replyRule(const CommandRow& row, Data request);

// Checks the arguments, exchanges the request, writes the result text into
// `result` (left empty on every failure) and answers the panel as the row
// says. Returns the result code.
int run(PanelLine& line, const CommandRow& row, Args args, std::string& result);

}  // namespace acpanel::commands
