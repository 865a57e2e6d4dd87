/*
 * Sends a staff list to a terminal. It clears the names stored there, then makes two passes over
 * the list: first on the names list, then on list 0, each opened with _BEGINTRAN and closed with
 * _ENDTRAN. Each person is tried up to three times with pauses. One failure count is shared by
 * both passes, and more than eight failures in total stop the transfer.
 */
#include "drivers/rb20/roster_sender.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/text_codec.h"
#include "termlink/termlink.h"

namespace velmora::drivers::rb20 {

namespace {

constexpr int kAttempts = 3;
constexpr int kMostFailures = 8;
constexpr std::size_t kNameBytes = 8;
constexpr auto kAfterClearing = std::chrono::milliseconds(300);
constexpr auto kAfterAttempt = std::chrono::milliseconds(100);
constexpr auto kAfterFailedAttempt = std::chrono::milliseconds(900);
constexpr auto kBetweenPasses = std::chrono::milliseconds(2000);

void pause(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

// One pass over the staff list; false once too many attempts failed.
bool transferPass(int handle, const std::shared_ptr<machine::IStafItems>& stafs, int& failures) {
  for (std::int32_t i = 0; i < stafs->Count(); ++i) {
    const auto person = stafs->Item(i);
    const int card = static_cast<int>(static_cast<std::uint32_t>(person->CardNo()));
    const std::string name = terminalName(person->StafName());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const bool stored = _TRANCARDNAME(handle, card, name.c_str()) == TERMLINK_OK;
      // Every attempt waits 100 ms, and a failed one waits 900 ms more, so each failure costs one
      // second.
      pause(kAfterAttempt);
      if (stored) break;
      pause(kAfterFailedAttempt);
      ++failures;
    }
    // The limit is checked only after each person is done. That person's attempts finish even
    // after the ninth failure, and the pass then stops before the next person.
    if (failures > kMostFailures) return false;
  }
  return true;
}

// The list on the handle `_BEGINTRAN` gives for `list`; `_ENDTRAN` on
// every path that got a handle.
bool pass(int machine, int port, int list, const std::shared_ptr<machine::IStafItems>& stafs, int& failures) {
  const int handle = _BEGINTRAN(machine, port, list, 0);
  if (handle < 0) return false;
  bool ok = false;
  // If the transfer throws, the handle is closed before the exception travels on.
  try {
    ok = transferPass(handle, stafs, failures);
  } catch (...) {
    _ENDTRAN(handle, TERMLINK_LIST_NAMES);
    throw;
  }
  _ENDTRAN(handle, TERMLINK_LIST_NAMES);
  return ok;
}

}  // namespace

std::string terminalName(const std::string& utf8) {
  // The name is encoded as GBK and cut to at most 8 bytes.
  return platform::encode(platform::CodePage::Gbk, utf8).text.substr(0, kNameBytes);
}

bool sendRoster(int machine, int port, const std::shared_ptr<machine::IStafItems>& stafs) {
  if (_DELETEALLNAME(machine, port) != TERMLINK_OK) return false;
  pause(kAfterClearing);
  int failures = 0;
  if (!pass(machine, port, TERMLINK_LIST_NAMES, stafs, failures)) return false;
  pause(kBetweenPasses);
  // Failures from the first pass carry into the second, so both passes together share the limit of
  // eight.
  return pass(machine, port, 0, stafs, failures);
}

}  // namespace velmora::drivers::rb20
