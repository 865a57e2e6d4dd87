// What the control needs of a link to its terminals: the serial link and the
// network link answer the same calls. The process-wide open flags and the
// data block size live with the one set of links a process uses.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace velmora::controls::zx47 {

enum class LinkKind { serial, network };

// Everything either link needs to open; each link takes what it uses.
struct LinkSettings {
  std::int32_t serialPort = 1;
  bool usingModem = false;
  std::string telephone;  // at most 63 bytes reach the serial link
  std::string host;
  std::int32_t networkPort = 0;
};

// The answer of one exchange: acknowledgement (non-zero = accepted) and value.
struct LinkAnswer {
  std::uint16_t status = 0;
  std::uint32_t value = 0;
};

class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  virtual bool open(const LinkSettings& settings) = 0;
  virtual void close() = 0;
  // Each returns false when no usable reply came; `answer` is then unchanged.
  virtual bool command(std::uint8_t machine, std::uint8_t code, std::uint32_t param, LinkAnswer& answer,
                       std::int32_t timeoutMs) = 0;
  virtual bool readData(std::span<std::uint8_t> data, std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                        LinkAnswer& answer, std::int32_t timeoutMs, std::int32_t blockSize) = 0;
  virtual bool writeData(std::span<const std::uint8_t> data, std::uint8_t machine, std::uint8_t code,
                         std::uint32_t param, LinkAnswer& answer, std::int32_t timeoutMs, std::int32_t blockSize) = 0;
  virtual void powerOn() = 0;
};

// Shared by every control using this set of links.
struct LinkState {
  static constexpr std::int32_t kInitialBlockSize = 256;
  static constexpr std::int32_t kNetworkBlockSize = 1024;  // from the first network login on, on both links

  bool serialOpen = false;
  bool networkOpen = false;
  std::int32_t blockSize = kInitialBlockSize;

  bool& openFlag(LinkKind kind) { return kind == LinkKind::serial ? serialOpen : networkOpen; }
};

class TerminalLinks {
 public:
  virtual ~TerminalLinks() = default;
  virtual TerminalLink& link(LinkKind kind) = 0;
  LinkState state;
};

}  // namespace velmora::controls::zx47
