/*
 * Each command body here runs through withResult: panelCall supplies the caller's target, the body
 * runs one command over a TargetLine, and the result text reaches the caller buffer only on 'S'.
 * The bodies differ only in how they build and send their request: a command-table row, a line-one
 * display frame, font or bitmap frames sent by display::transfer, or a record read. rawCall does
 * not use withResult, because it reads its request from the same buffer it then clears and fills.
 */
#include "acpanel/commands/panel_calls.h"

#include <optional>
#include <string>
#include <vector>

#include "acpanel/caller_buffer.h"
#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/command_table.h"
#include "acpanel/commands/display_transfer.h"
#include "acpanel/commands/raw_command.h"
#include "acpanel/export.h"
#include "acpanel/wire.h"
#include "platform/clock.h"

namespace acpanel::commands {

namespace {

// A panel call whose body fills `result`; the text is written only when
// the call succeeded, so a failure leaves it spaces.
template <typename Body>
int withResult(char* buffer, Body body) noexcept {
  return panelCall(buffer, [&](const Target& target) {
    TargetLine line(target);
    std::string result;
    // The body sees only the PanelLine interface, the same one the record and display helpers
    // take, so none of them depends on TargetLine.
    const int code = body(static_cast<PanelLine&>(line), result);
    if (code == 'S') caller_buffer::writeResult(buffer, result);
    return code;
  });
}

// The pause handed to display::transfer; it really sleeps on the platform clock for the given
// milliseconds.
void realPause(int ms) { velmora::platform::sleepMs(ms); }

int fontTransfer(PanelLine& line, std::uint8_t command, std::optional<std::uint8_t> value, const char* text,
                 const char* indexFile, const char* fontFile, std::string& result) {
  // Frames are built before the line is used, so arguments that fontTextFrames cannot turn into
  // frames are refused with 'V' and nothing is sent.
  const auto frames = display::fontTextFrames(text, indexFile, fontFile, value);
  if (!frames) return 'V';
  return display::transfer(line, command, *frames, realPause, result);
}

}  // namespace

int tableCall(char* buffer, std::string_view name, std::initializer_list<const char*> args) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    // run takes its arguments as a vector, so the initializer list is copied into one.
    const std::vector<const char*> list(args);
    return run(line, commandRow(name), list, result);
  });
}

int lineOneCall(char* buffer, const char* text) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    const std::optional<frames::Bytes> request = display::lineOneRequest(text);
    if (!request) return static_cast<int>('V');
    // A request that cannot be built was already refused with 'V'; of a built one, the first byte
    // is the command for exchange and the rest is its data.
    const auto data = std::span<const std::uint8_t>(*request).subspan(1);
    const Exchanged exchanged = line.exchange((*request)[0], data, frames::ReplyRule::setting(),
                                              ReplyWait{display::kFirstByteMs, wire::kDefaultArea});
    // On success the result text is the fixed "FB"; nothing is taken from the reply.
    if (exchanged.code() == 'S') result = "FB";
    return exchanged.code();
  });
}

int fontTextCall(char* buffer, const char* text, const char* indexFile, const char* fontFile) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    return fontTransfer(line, display::kTextCommand, std::nullopt, text, indexFile, fontFile, result);
  });
}

int fontTextCall(char* buffer, const char* value, const char* text, const char* indexFile,
                 const char* fontFile) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    // The value is checked before anything is sent, and one that forms::decimalAtMost rejects is
    // refused with 'V'.
    const std::optional<unsigned> number = forms::decimalAtMost(value, 2, 36);
    if (!number) return static_cast<int>('V');
    return fontTransfer(line, display::kStatusCommand, static_cast<std::uint8_t>(*number), text, indexFile,
                        fontFile, result);
  });
}

int drawCall(char* buffer, const char* value, const char* row, const char* bitmap) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    const auto frames = display::drawnRowFrames(value, row, bitmap);
    if (!frames) return static_cast<int>('V');
    return display::transfer(line, display::kDrawCommand, *frames, realPause, result);
  });
}

int byRequestCall(char* buffer, records::ByRequest kind, const char* byte1, const char* byte2) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    return records::readByRequest(line, kind, byte1, byte2, result);
  });
}

int singleRecordCall(char* buffer, records::Single kind) noexcept {
  return withResult(buffer, [&](PanelLine& line, std::string& result) {
    return records::readSingle(line, kind, result);
  });
}

int rawCall(char* buffer) noexcept {
  // The request is read before the result text is cleared over it.
  return velmora::platform::guarded([&]() -> int {
    // A null buffer is refused before anything is read from it.
    if (buffer == nullptr) return 'V';
    const std::optional<frames::Bytes> request = raw::requestOf(buffer);
    caller_buffer::clearResult(buffer);
    // The target is looked up after the clear, so when it or the request is missing the 'V' leaves
    // the result text already cleared.
    const std::optional<Target> target = targetOf(buffer);
    if (!target || !request) return 'V';
    TargetLine line(*target);
    // raw::send writes its own text into the buffer, including on failures, which is why
    // withResult is not used here.
    return raw::send(line, *request, buffer);
  }, static_cast<int>('W'));
}

}  // namespace acpanel::commands
