// Czx30net end to end against a simulated ZX30P terminal on 127.0.22.10.
#include "outside/zx30net/zx30net.h"
#include "outside/zx30ser/tests/zx30_online_e2e.h"

namespace zx30_test {
namespace {

using velsim::fingerprint::make_zx30p;

TEST(Zx30NetE2e, PunchesComeOutBesideReplies) {
  velsim::fingerprint::FingerprintTestHome home;
  // This is one simulated terminal, registered at the address the network object then connects to.
  const std::vector terminals{make_zx30p(1, 4)};
  home.add_zx30p_endpoint("127.0.22.10", terminals[0]);
  Czx30net net;
  // Kind 3 keeps the 1,000-byte block size.
  ASSERT_EQ(net.SocketDeviceKindSet(3), ZX30NET_OK);
  ASSERT_EQ(net.SocketOpen("127.0.22.10", velsim::fingerprint::kDefaultPort), ZX30NET_OK);
  // The shared scenario drives the transport only through these two callbacks: one sends a command
  // and waits kTimeOutMs for its reply, the other reads one pushed record of a machine.
  const Transport t{[&](std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t* status,
                        std::uint32_t* value) {
                      return net.SocketSendCommand(machine, code, param, status, value, kTimeOutMs);
                    },
                    [&](std::uint8_t machine, std::uint32_t timeoutMs) {
                      std::vector<std::uint8_t> record(20);
                      std::uint16_t status = 0;
                      std::uint32_t value = 0;
                      if (net.SocketReadDataOnline(record.data(), 20, machine, &status, &value, timeoutMs) !=
                          ZX30NET_OK) {
                        // An empty record tells the scenario that no pushed record came within the
                        // time-out.
                        record.clear();
                      }
                      return record;
                    }};
  punchesComeOutInOrderBesideReplies(t, terminals, 5);
}

}  // namespace
}  // namespace zx30_test
