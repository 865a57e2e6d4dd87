// Czx30ser end to end: two simulated ZX30P terminals sharing COM3.
#include "outside/zx30ser/tests/zx30_online_e2e.h"
#include "outside/zx30ser/zx30ser.h"

namespace zx30_test {
namespace {

using velsim::fingerprint::make_zx30p;

TEST(Zx30SerE2e, PunchesOfTwoTerminalsOnOneLineComeOutBesideReplies) {
  velsim::fingerprint::FingerprintTestHome home;
  // Machine numbers 1 and 2 follow the helper's rule that terminals[i] is machine i + 1, and both
  // terminals share COM3.
  const std::vector terminals{make_zx30p(1, 3), make_zx30p(2, 2)};
  home.add_zx30p_line(3, terminals);
  Czx30ser ser;
  // Kind 3 is also the default; only kind 1 switches to 256-byte blocks.
  ASSERT_EQ(ser.A25DeviceKindSet(3), ZX30SER_OK);
  ASSERT_EQ(ser.A25OpenComm(3, 0, nullptr, 0), ZX30SER_OK);
  const Transport t{[&](std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t* status,
                        std::uint32_t* value) {
                      return ser.A25SendCommand(machine, code, param, status, value, kTimeOutMs);
                    },
                    [&](std::uint8_t machine, std::uint32_t timeoutMs) {
                      std::vector<std::uint8_t> record(20);
                      // A failed read comes back empty, which the helper takes as nothing pushed;
                      // 20 bytes matches its size check.
                      if (ser.A25ReadDataOnline(machine, record.data(), 20, timeoutMs) != ZX30SER_OK) record.clear();
                      return record;
                    }};
  // Five rounds give counter replies 1 to 5, and enrolments 100 to 104 from machine 1 and 200 to
  // 204 from machine 2.
  punchesComeOutInOrderBesideReplies(t, terminals, 5);
}

}  // namespace
}  // namespace zx30_test
