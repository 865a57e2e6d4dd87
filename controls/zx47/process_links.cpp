/*
 * Backs the process's TerminalLinks with the network and serial libraries. Each library's entry
 * points sit in a LinkCalls table, and LibraryLink forwards every TerminalLink call through that
 * table. ProcessLinks holds one LibraryLink per kind. processLinks creates that ProcessLinks on
 * its first call and hands every caller the same shared instance, so all controls use the same two
 * links.
 */
#include "controls/zx47/process_links.h"

#include "outside/zxser/zxser.h"
#include "zxnet/zxnet.h"

namespace velmora::controls::zx47 {
namespace {

// The entry points of one link library: both answer the same calls, only
// their open differs.
struct LinkCalls {
  // Adapts LinkSettings to the library's own open arguments; the other entries are called with the
  // arguments as they are.
  std::int32_t (*open)(const LinkSettings&);
  std::int32_t (*close)();
  // These are typed from the network library's functions, so the serial library's functions must
  // have the same signatures for kSerialCalls to compile.
  decltype(&SocketSendCommand) command;
  decltype(&SocketReadData) readData;
  decltype(&SocketWriteData) writeData;
  std::int32_t (*powerOn)();
};

class LibraryLink final : public TerminalLink {
 public:
  explicit LibraryLink(const LinkCalls& calls) : calls_(calls) {}

  // A nonzero return from the library counts as success, here and in the three exchange calls
  // below.
  bool open(const LinkSettings& s) override { return calls_.open(s) != 0; }
  void close() override { calls_.close(); }
  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, LinkAnswer& a,
               std::int32_t timeoutMs) override {
    // The library writes the terminal's status and value straight into the answer.
    return calls_.command(machine, code, param, &a.status, &a.value, timeoutMs) != 0;
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    // The span's size is passed to the library as the byte count, cast to 32 bits.
    return calls_.readData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                           &a.value, timeoutMs, blockSize) != 0;
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    return calls_.writeData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                            &a.value, timeoutMs, blockSize) != 0;
  }
  // The library's return value is dropped, as it is in close.
  void powerOn() override { calls_.powerOn(); }

 private:
  // Held by value, as a copy of the table the link was built from.
  LinkCalls calls_;
};

const LinkCalls kNetworkCalls {
    [](const LinkSettings& s) { return SocketOpen(s.host.c_str(), s.networkPort); },
    &SocketClose, &SocketSendCommand, &SocketReadData, &SocketWriteData, &SocketDevicePowerON,
};

// A modem link is opened with the telephone number, and the modem flag is passed as 1 or 0.
const LinkCalls kSerialCalls {
    [](const LinkSettings& s) { return ZxSerOpen(s.serialPort, s.usingModem ? 1 : 0, s.telephone.c_str()); },
    &ZxSerClose, &ZxSerSendCommand, &ZxSerReadData, &ZxSerWriteData, &ZxSerPowerOn,
};

class ProcessLinks final : public TerminalLinks {
 public:
  TerminalLink& link(LinkKind kind) override {
    // Any kind other than serial gets the network link.
    if (kind == LinkKind::serial) return serial_;
    return network_;
  }

 private:
  LibraryLink serial_ {kSerialCalls};
  LibraryLink network_ {kNetworkCalls};
};

}  // namespace

std::shared_ptr<TerminalLinks> processLinks() {
  // As a function-local static, it is initialized exactly once, even if the first calls race, and
  // it lives until the process exits.
  static const auto links = std::make_shared<ProcessLinks>();
  return links;
}

}  // namespace velmora::controls::zx47
