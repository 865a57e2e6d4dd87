#include "controls/zx30/stand_in_transports.h"

#include <limits>

#include "outside/zx30net/zx30net.h"
#include "outside/zx30ser/zx30ser.h"

namespace velmora::controls::zx30 {
namespace {

// The members of each stand-in class the transport calls, by its own names.
struct SerialMembers {
  using Object = Czx30ser;
  // Each call's return value is compared against this code; any other value counts as failure.
  static constexpr std::int32_t kOk = ZX30SER_OK;
  static constexpr auto kSetKind = &Czx30ser::A25DeviceKindSet;
  static constexpr auto kClose = &Czx30ser::A25CloseComm;
  static constexpr auto kCommand = &Czx30ser::A25SendCommand;
  static constexpr auto kRead = &Czx30ser::A25ReadData;
  static constexpr auto kWrite = &Czx30ser::A25WriteData;
  static constexpr auto kPowerOn = &Czx30ser::A25DevicePowerON;

  // The serial open uses only the port, the modem flag (as 1 or 0), the telephone number and the
  // dial wait from OpenSettings.
  static bool open(Czx30ser& line, const OpenSettings& s) {
    return line.A25OpenComm(s.serialPort, s.usingModem ? 1 : 0, s.telephone.c_str(), s.dialWait) == kOk;
  }
  static bool readOnline(Czx30ser& line, std::uint8_t machine, std::span<std::uint8_t> record,
                         std::uint32_t timeoutMs) {
    if (record.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    return line.A25ReadDataOnline(machine, record.data(), static_cast<std::uint16_t>(record.size()), timeoutMs) ==
           kOk;
  }
};

struct NetworkMembers {
  using Object = Czx30net;
  static constexpr std::int32_t kOk = ZX30NET_OK;
  static constexpr auto kSetKind = &Czx30net::SocketDeviceKindSet;
  static constexpr auto kClose = &Czx30net::SocketClose;
  static constexpr auto kCommand = &Czx30net::SocketSendCommand;
  static constexpr auto kRead = &Czx30net::SocketReadData;
  static constexpr auto kWrite = &Czx30net::SocketWriteData;
  static constexpr auto kPowerOn = &Czx30net::SocketDevicePowerON;

  // The network open uses only the address and the port.
  static bool open(Czx30net& socket, const OpenSettings& s) {
    return socket.SocketOpen(s.address.c_str(), s.networkPort) == kOk;
  }
  static bool readOnline(Czx30net& socket, std::uint8_t machine, std::span<std::uint8_t> record,
                         std::uint32_t timeoutMs) {
    // The online read's status and value are thrown away; only the return code decides the result.
    std::uint16_t status = 0;
    std::uint32_t value = 0;
    return socket.SocketReadDataOnline(record.data(), static_cast<std::uint32_t>(record.size()), machine, &status,
                                       &value, timeoutMs) == kOk;
  }
};

// One exchange through a stand-in member: the value goes in (its low byte
// travels with the packets) and the answer comes back only on success.
template <typename Call>
bool exchange(Answer& answer, std::int32_t ok, Call call) {
  // The caller's answer.value goes out with the call. Status and value are copied back only on
  // success, so on failure the Answer keeps exactly what the caller put in.
  std::uint16_t status = 0;
  std::uint32_t value = answer.value;
  if (call(&status, &value) != ok) return false;
  answer = {status, value};
  return true;
}

template <typename Members>
class StandInTransport final : public Zx30Transport {
 public:
  // Calls go through the pointer-to-member from Members on the owned object. isOpen and blockSize
  // below are called by name instead, so both classes need those members.
  void setDeviceKind(std::int32_t kind) override { (object_.*Members::kSetKind)(kind); }
  bool open(const OpenSettings& settings) override { return Members::open(object_, settings); }
  void close() override { (object_.*Members::kClose)(); }
  bool isOpen() const override { return object_.isOpen(); }
  std::int32_t blockSize() const override { return object_.blockSize(); }

  // The machine number, command code, parameter and the time-out the control chose per link are
  // passed through unchanged.
  bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, Answer& answer,
               std::uint32_t timeoutMs) override {
    return exchange(answer, Members::kOk, [&](std::uint16_t* status, std::uint32_t* value) {
      return (object_.*Members::kCommand)(machine, code, param, status, value, timeoutMs);
    });
  }
  // The span's size travels as a 32-bit length, and the block size comes from the caller on each
  // call instead of from blockSize().
  bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    return exchange(answer, Members::kOk, [&](std::uint16_t* status, std::uint32_t* value) {
      return (object_.*Members::kRead)(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param,
                                       status, value, timeoutMs, blockSize);
    });
  }
  bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                 Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) override {
    return exchange(answer, Members::kOk, [&](std::uint16_t* status, std::uint32_t* value) {
      return (object_.*Members::kWrite)(data.data(), static_cast<std::uint32_t>(data.size()), machine, code, param,
                                        status, value, timeoutMs, blockSize);
    });
  }
  void powerOn() override { (object_.*Members::kPowerOn)(); }
  bool readOnline(std::uint8_t machine, std::span<std::uint8_t> record, std::uint32_t timeoutMs) override {
    return Members::readOnline(object_, machine, record, timeoutMs);
  }

 private:
  typename Members::Object object_;
};

}  // namespace

std::unique_ptr<Zx30Transport> makeSerialTransport() { return std::make_unique<StandInTransport<SerialMembers>>(); }
std::unique_ptr<Zx30Transport> makeNetworkTransport() {
  return std::make_unique<StandInTransport<NetworkMembers>>();
}

}  // namespace velmora::controls::zx30
