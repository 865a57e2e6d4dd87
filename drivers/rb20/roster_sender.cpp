#include "drivers/rb20/roster_sender.h"

#include <iconv.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "termlink/termlink.h"

namespace velmora::drivers::rb20 {

namespace {

constexpr int kNameList = 1;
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
      const bool stored = _TRANCARDNAME(handle, card, name.c_str()) == 0;
      pause(kAfterAttempt);
      if (stored) break;
      pause(kAfterFailedAttempt);
      ++failures;
    }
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
  try {
    ok = transferPass(handle, stafs, failures);
  } catch (...) {
    _ENDTRAN(handle, kNameList);
    throw;
  }
  _ENDTRAN(handle, kNameList);
  return ok;
}

}  // namespace

std::string terminalName(const std::string& utf8) {
  std::string gbk(utf8.size() * 2 + 8, '\0');
  iconv_t cd = iconv_open("GBK//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8.substr(0, kNameBytes);
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = gbk.data();
  std::size_t outLeft = gbk.size();
  while (inLeft > 0 && iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    if (outLeft == 0) break;
    *out++ = '?';  // a character GBK has no form for
    --outLeft;
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  gbk.resize(gbk.size() - outLeft);
  return gbk.substr(0, kNameBytes);
}

bool sendRoster(int machine, int port, const std::shared_ptr<machine::IStafItems>& stafs) {
  if (_DELETEALLNAME(machine, port) != 0) return false;
  pause(kAfterClearing);
  int failures = 0;
  if (!pass(machine, port, kNameList, stafs, failures)) return false;
  pause(kBetweenPasses);
  return pass(machine, port, 0, stafs, failures);
}

}  // namespace velmora::drivers::rb20
