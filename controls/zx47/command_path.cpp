/*
 * Routes every terminal exchange through CommandPath. Each of command, read and write first checks
 * the selected link's open flag; when that flag is clear, it returns a default Exchange, whose
 * outcome is linkClosed. Otherwise it runs the call on that link with the entry's time-out for the
 * link kind. outcomeOf then folds the transport result and the terminal's status into one
 * Exchange. errorOf maps that Exchange to the control's error code, and uses the caller's failure
 * error only when transport failed.
 */
#include "controls/zx47/command_path.h"

namespace velmora::controls::zx47 {
namespace {

// A transport failure gives failed with value 0, whatever the answer holds. Otherwise a nonzero
// status means accepted and zero means refused, and the terminal's value is kept in both cases.
Exchange outcomeOf(bool transported, const LinkAnswer& answer) {
  if (!transported) return {Outcome::failed, 0};
  return {answer.status != 0 ? Outcome::accepted : Outcome::refused, answer.value};
}

// Keeps only the low 8 bits, so machine 257 goes out as 1.
std::uint8_t byteOf(std::int32_t machine) { return static_cast<std::uint8_t>(machine); }

}  // namespace

std::int32_t errorOf(const Exchange& exchange, std::int32_t failureError) {
  switch (exchange.outcome) {
    case Outcome::linkClosed: return kErrLinkNotOpen;
    case Outcome::failed: return failureError;
    case Outcome::refused: return kErrRefused;
    case Outcome::accepted: return kErrSuccess;
  }
  // Reached only for an outcome value outside the four enumerators.
  return failureError;
}

Exchange CommandPath::command(std::int32_t machine, const CommandEntry& entry, std::uint32_t param) const {
  if (!selectedOpen()) return {};
  LinkAnswer answer;
  return outcomeOf(selectedLink().command(byteOf(machine), entry.code, param, answer, timeoutOf(entry)), answer);
}

Exchange CommandPath::read(std::int32_t machine, const CommandEntry& entry, std::uint32_t param,
                           std::span<std::uint8_t> data, std::int32_t blockSize) const {
  if (!selectedOpen()) return {};
  LinkAnswer answer;
  return outcomeOf(selectedLink().readData(data, byteOf(machine), entry.code, param, answer, timeoutOf(entry),
                                           blockSizeOf(blockSize)),
                   answer);
}

Exchange CommandPath::write(std::int32_t machine, const CommandEntry& entry, std::uint32_t param,
                            std::span<const std::uint8_t> data, std::int32_t blockSize) const {
  if (!selectedOpen()) return {};
  LinkAnswer answer;
  return outcomeOf(selectedLink().writeData(data, byteOf(machine), entry.code, param, answer, timeoutOf(entry),
                                            blockSizeOf(blockSize)),
                   answer);
}

}  // namespace velmora::controls::zx47
