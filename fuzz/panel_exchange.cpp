// The panel library's whole read path: one command's exchange (write,
// reading the reply within its area, the test for a complete frame after
// every read, the checks), its result text and the acknowledgement it
// sends, over a link whose replies are the fuzzer's bytes. The link never
// falls quiet for the two character times that end a complete frame early;
// the next read ends at once instead, which reads the same bytes.
//
// Input: an options byte (bits 0-1: the most bytes one read returns, 1, 3,
// 7 or all), the panel's address (below 129), a byte that picks the call,
// then the panel's replies: chunks of a length byte and that many bytes
// (the last cut to what is left; length 0 is a panel that stays silent).
// The first read after each write takes the next chunk; once it has been
// read the line is silent, and reads end at once instead of waiting out the
// reply's time limits. Acknowledgements get no chunk: no read follows them.
//
// The calls: every table command without arguments and a few with fixed
// ones, the record reads by request and one at a time, and the raw command
// on a buffer of exactly its 66 characters.
//
// What must hold: a result code the call may give; a result text only on
// success, starting with the status in capital hex and no longer than the
// caller buffer holds; the acknowledgement sent exactly when the command
// says so, once, after the reply.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/chunked_link.h"
#include "acpanel/commands/command_table.h"
#include "acpanel/commands/panel_line.h"
#include "acpanel/commands/raw_command.h"
#include "acpanel/commands/record_commands.h"
#include "acpanel/exchange.h"
#include "acpanel/wire.h"

namespace {

using fuzzing::ChunkedLink;

namespace commands = acpanel::commands;
namespace records = acpanel::records;
namespace wire = acpanel::wire;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

bool isAcknowledgement(const std::vector<std::uint8_t>& frame, std::uint8_t status) {
  return frame.size() == 6 && frame[4] == status && frame[5] == status;
}

// The acknowledgements written, each as its status; traps when one is not the last write.
std::vector<std::uint8_t> acknowledgements(const ChunkedLink& link) {
  std::vector<std::uint8_t> sent;
  const auto& written = link.written();
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (const std::uint8_t status : {wire::kAccepted, wire::kRejected}) {
      if (!isAcknowledgement(written[i], status)) continue;
      expect(i + 1 == written.size(), "a request written after an acknowledgement");
      sent.push_back(status);
    }
  }
  return sent;
}

void expectResult(int code, const std::string& result, std::size_t longest) {
  expect(code == 'S' || code == 'W' || code == 'R' || code == 250 || code == 253,
         "a result code an exchange never gives");
  if (code != 'S') {
    expect(result.empty(), "a result text left after a failure");
    return;
  }
  expect(result.size() >= 2 && result.size() <= longest, "a result text of a length the buffer cannot take");
  expect(std::all_of(result.begin(), result.begin() + 2,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }),
         "a result text that does not start with the status in capital hex");
}

// A table command and the arguments it is called with.
struct TableCall {
  const commands::CommandRow* row;
  std::vector<const char*> args;
};

std::vector<TableCall> tableCalls() {
  std::vector<TableCall> calls;
  for (const commands::CommandRow& row : commands::commandTable()) {
    if (row.argumentCount == 0) calls.push_back({&row, {}});
  }
  const std::vector<std::pair<std::string_view, std::vector<const char*>>> withArguments = {
      {"req_card", {"00112345"}}, {"req_expc", {"25565535"}}, {"req_tz", {"B", "HOL"}},
      {"req_mem", {"A0", "30"}},  {"req_ram", {"65535", "9"}}, {"set_drt", {"255"}},
      {"set_maxc", {"65535"}},
  };
  for (const auto& [name, args] : withArguments) calls.push_back({&commands::commandRow(name), args});
  return calls;
}

void tableCall(ChunkedLink& link, commands::PanelLine& line, const TableCall& call) {
  std::string result;
  const int code = commands::run(line, *call.row, call.args, result);
  expect(code != 'V', "the target's own arguments refused");
  // req_mem's text is longer: three digits for each of up to 30 bytes.
  const std::size_t longest = call.row->name == "req_mem" ? 2 + 3 * 30 : 34;
  expectResult(code, result, longest);
  const bool good = code == 'S' && result != "FC";
  std::vector<std::uint8_t> due;
  if (call.row->answer != commands::Answer::None && good) due.push_back(wire::kAccepted);
  if (call.row->answer == commands::Answer::GoodOrNegative && code == 'W') due.push_back(wire::kRejected);
  expect(acknowledgements(link) == due, "an acknowledgement where none is due, or none where one is");
}

void singleRead(ChunkedLink& link, commands::PanelLine& line, records::Single kind) {
  std::string result;
  const int code = records::readSingle(line, kind, result);
  expectResult(code, result, 34);
  const bool good = code == 'S' && result != "FC";
  expect(acknowledgements(link) == (good ? std::vector<std::uint8_t>{wire::kAccepted} : std::vector<std::uint8_t>{}),
         "a single record acknowledged other than after a good reply");
}

void readByRequest(ChunkedLink& link, commands::PanelLine& line, records::ByRequest kind) {
  std::string result;
  const int code = records::readByRequest(line, kind, "\x01", "\xFF", result);
  expectResult(code, result, 34);
  expect(acknowledgements(link).empty(), "a record read by request acknowledged");
}

// The raw command on a heap block of exactly the caller's 66 characters.
void raw(ChunkedLink& link, commands::PanelLine& line, std::uint8_t command) {
  const std::unique_ptr<char[]> buffer(new char[acpanel::raw::kBufferLength]);
  std::memset(buffer.get(), ' ', acpanel::raw::kBufferLength);
  const int code = acpanel::raw::send(line, {command, 0x00}, buffer.get());
  expect(code == 'S' || code == 'W' || code == 'R' || code == 250 || code == 253, "a raw command's odd result code");
  const std::string_view text(buffer.get() + acpanel::raw::kTextStart,
                              acpanel::raw::kBufferLength - acpanel::raw::kTextStart);
  if (code == 'S') {
    const std::size_t length = std::min(text.find('\0'), text.size());
    expect(length >= 2 && length % 2 == 0, "a raw reply text of odd length");
    expect(text.find_first_not_of('\0', length) == std::string_view::npos, "no zero bytes after a raw reply text");
  }
  if (code == 250) expect(text.starts_with("COMMAND ERROR"), "a rejected raw command without its text");
  if (code == 'R') expect(text.starts_with("NO RESPOSE"), "an unanswered raw command without its text");
  expect(acknowledgements(link).empty(), "a raw command acknowledged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || data[1] > 128) return 0;
  static const std::vector<TableCall> calls = tableCalls();
  constexpr std::size_t kMostPerRead[] = {1, 3, 7, 64};
  ChunkedLink link(std::span(data + 3, size - 3), kMostPerRead[data[0] & 3], ChunkedLink::ChunkPer::Answer);
  if (!link.isOpen()) return 0;
  const acpanel::Target target{link, 1, data[1]};
  commands::TargetLine line(target);

  const std::size_t call = data[2] % (calls.size() + 7);
  if (call < calls.size()) {
    tableCall(link, line, calls[call]);
    return 0;
  }
  switch (call - calls.size()) {
    case 0: singleRead(link, line, records::Single::Read); break;
    case 1: singleRead(link, line, records::Single::Remove); break;
    case 2: readByRequest(link, line, records::ByRequest::Decoded); break;
    case 3: readByRequest(link, line, records::ByRequest::Hex); break;
    case 4: readByRequest(link, line, records::ByRequest::Older); break;
    case 5: raw(link, line, 0xFF); break;
    default: raw(link, line, 0xD9); break;
  }
  return 0;
}
