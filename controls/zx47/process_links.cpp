#include "controls/zx47/process_links.h"

#include "outside/zxser/zxser.h"
#include "zxnet/zxnet.h"

namespace velmora::controls::zx47 {
namespace {

class NetworkLink final : public TerminalLink {
 public:
  bool open(const LinkSettings& s) override { return SocketOpen(s.host.c_str(), s.networkPort) != 0; }
  void close() override { SocketClose(); }
  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, LinkAnswer& a,
               std::int32_t timeoutMs) override {
    return SocketSendCommand(machine, code, param, &a.status, &a.value, timeoutMs) != 0;
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    return SocketReadData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                          &a.value, timeoutMs, blockSize) != 0;
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    return SocketWriteData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                           &a.value, timeoutMs, blockSize) != 0;
  }
  void powerOn() override { SocketDevicePowerON(); }
};

class SerialLink final : public TerminalLink {
 public:
  bool open(const LinkSettings& s) override {
    return ZxSerOpen(s.serialPort, s.usingModem ? 1 : 0, s.telephone.c_str()) != 0;
  }
  void close() override { ZxSerClose(); }
  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, LinkAnswer& a,
               std::int32_t timeoutMs) override {
    return ZxSerSendCommand(machine, code, param, &a.status, &a.value, timeoutMs) != 0;
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    return ZxSerReadData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                         &a.value, timeoutMs, blockSize) != 0;
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 LinkAnswer& a, std::int32_t timeoutMs, std::int32_t blockSize) override {
    return ZxSerWriteData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &a.status,
                          &a.value, timeoutMs, blockSize) != 0;
  }
  void powerOn() override { ZxSerPowerOn(); }
};

class ProcessLinks final : public TerminalLinks {
 public:
  TerminalLink& link(LinkKind kind) override {
    if (kind == LinkKind::serial) return serial_;
    return network_;
  }

 private:
  SerialLink serial_;
  NetworkLink network_;
};

}  // namespace

std::shared_ptr<TerminalLinks> processLinks() {
  static const auto links = std::make_shared<ProcessLinks>();
  return links;
}

}  // namespace velmora::controls::zx47
