#include "controls/zx30/stand_in_transports.h"

#include <limits>

#include "outside/zx30net/zx30net.h"
#include "outside/zx30ser/zx30ser.h"

namespace velmora::controls::zx30 {
namespace {

class SerialTransport final : public Zx30Transport {
 public:
  void setDeviceKind(std::int32_t kind) override { line_.A25DeviceKindSet(kind); }
  bool open(const OpenSettings& s) override {
    return line_.A25OpenComm(s.serialPort, s.usingModem ? 1 : 0, s.telephone.c_str(), s.dialWait) == ZX30SER_OK;
  }
  void close() override { line_.A25CloseComm(); }
  bool isOpen() const override { return line_.isOpen(); }
  std::int32_t blockSize() const override { return line_.blockSize(); }

  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, Answer& answer,
               std::uint32_t timeoutMs) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (line_.A25SendCommand(machine, code, param, &status, &value, timeoutMs) != ZX30SER_OK) return false;
    answer = {status, value};
    return true;
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (line_.A25ReadData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &status, &value,
                          timeoutMs, blockSize) != ZX30SER_OK) {
      return false;
    }
    answer = {status, value};
    return true;
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (line_.A25WriteData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &status,
                           &value, timeoutMs, blockSize) != ZX30SER_OK) {
      return false;
    }
    answer = {status, value};
    return true;
  }
  void powerOn() override { line_.A25DevicePowerON(); }
  bool readOnline(std::uint8_t machine, std::span<std::uint8_t> record, std::uint32_t timeoutMs) override {
    if (record.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    return line_.A25ReadDataOnline(machine, record.data(), static_cast<std::uint16_t>(record.size()), timeoutMs) ==
           ZX30SER_OK;
  }

 private:
  mutable Czx30ser line_;
};

class NetworkTransport final : public Zx30Transport {
 public:
  void setDeviceKind(std::int32_t kind) override { socket_.SocketDeviceKindSet(kind); }
  bool open(const OpenSettings& s) override {
    return socket_.SocketOpen(s.address.c_str(), s.networkPort) == ZX30NET_OK;
  }
  void close() override { socket_.SocketClose(); }
  bool isOpen() const override { return socket_.isOpen(); }
  std::int32_t blockSize() const override { return socket_.blockSize(); }

  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, Answer& answer,
               std::uint32_t timeoutMs) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (socket_.SocketSendCommand(machine, code, param, &status, &value, timeoutMs) != ZX30NET_OK) return false;
    answer = {status, value};
    return true;
  }
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (socket_.SocketReadData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &status,
                               &value, timeoutMs, blockSize) != ZX30NET_OK) {
      return false;
    }
    answer = {status, value};
    return true;
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    std::uint16_t status = 0;
    std::uint32_t value = answer.value;
    if (socket_.SocketWriteData(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param, &status,
                                &value, timeoutMs, blockSize) != ZX30NET_OK) {
      return false;
    }
    answer = {status, value};
    return true;
  }
  void powerOn() override { socket_.SocketDevicePowerON(); }
  bool readOnline(std::uint8_t machine, std::span<std::uint8_t> record, std::uint32_t timeoutMs) override {
    std::uint16_t status = 0;
    std::uint32_t value = 0;
    return socket_.SocketReadDataOnline(record.data(), static_cast<std::uint32_t>(record.size()), machine, &status,
                                        &value, timeoutMs) == ZX30NET_OK;
  }

 private:
  mutable Czx30net socket_;
};

}  // namespace

std::unique_ptr<Zx30Transport> makeSerialTransport() { return std::make_unique<SerialTransport>(); }
std::unique_ptr<Zx30Transport> makeNetworkTransport() { return std::make_unique<NetworkTransport>(); }

}  // namespace velmora::controls::zx30
