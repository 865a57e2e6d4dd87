// What the ZX30P control needs of a transport object: the serial class and
// the network class answer the same calls (stand_in_transports.h adapts
// them; tests script their own). Each control holds one of each.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora::controls::zx30 {

enum class LinkKind { serial, network };

// Everything either transport needs to open; each takes what it uses.
struct OpenSettings {
  std::int32_t serialPort = 1;
  bool usingModem = false;
  std::string telephone;
  std::int32_t dialWait = 20;
  std::string address;
  std::int32_t networkPort = 0;
};

// One exchange's answer: the acknowledgement (non-zero = accepted) and the
// value. `value` goes in too: its low byte travels with the exchange.
struct Answer {
  std::uint16_t status = 0;
  std::uint32_t value = 0;
};

class Zx30Transport {
 public:
  virtual ~Zx30Transport() = default;

  // DeviceKind 1-3 (4 arrives as 3); the block size follows it.
  virtual void setDeviceKind(std::int32_t kind) = 0;
  virtual bool open(const OpenSettings& settings) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual std::int32_t blockSize() const = 0;

  // Each returns false when no usable reply came; `answer` is then unchanged.
  // Data areas go in blocks of `blockSize` bytes (the caller passes the
  // object's own block size, or the whole area where it must go in one).
  virtual bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, Answer& answer,
                       std::uint32_t timeoutMs) = 0;
  virtual bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                        Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) = 0;
  virtual bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code,
                         std::uint32_t param, Answer& answer, std::uint32_t timeoutMs, std::int32_t blockSize) = 0;
  virtual void powerOn() = 0;
  // One pushed 20-byte record of `machine`, within `timeoutMs`.
  virtual bool readOnline(std::uint8_t machine, std::span<std::uint8_t> record, std::uint32_t timeoutMs) = 0;
};

}  // namespace velmora::controls::zx30
