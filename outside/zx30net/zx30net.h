// The ZX30P terminals' command packets over TCP: one object per connection.
// The same results, value byte and pushed-record queue as Czx30ser
// (outside/zx30ser/zx30ser.h). No login.
#pragma once

#include <cstdint>
#include <memory>

#define ZX30NET_API __attribute__((visibility("default")))

inline constexpr std::int32_t ZX30NET_OK = 1;
inline constexpr std::int32_t ZX30NET_FAILED = 0;

class ZX30NET_API Czx30net {
 public:
  static constexpr std::int32_t kSmallBlock = 256;
  static constexpr std::int32_t kLargeBlock = 1000;
  static constexpr int kConnectWaitMs = 8000;

  Czx30net();
  ~Czx30net();
  Czx30net(const Czx30net&) = delete;
  Czx30net& operator=(const Czx30net&) = delete;

  // 1 to 3; sets the block size (256 for kind 1, else 1,000). Before any,
  // the kind is 3.
  std::int32_t SocketDeviceKindSet(std::int32_t kind);
  // Connects to `address` (a dotted IPv4 address; no names are looked up)
  // and `port` (1 to 65535) within kConnectWaitMs, closing this object's
  // connection first.
  std::int32_t SocketOpen(const char* address, std::int32_t port);
  std::int32_t SocketClose();
  std::int32_t SocketSendCommand(std::uint8_t machine, std::uint8_t command, std::uint32_t param,
                                 std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs);
  std::int32_t SocketReadData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine, std::uint8_t command,
                              std::uint32_t param, std::uint16_t* status, std::uint32_t* value,
                              std::uint32_t timeoutMs, std::int32_t blockSize);
  std::int32_t SocketWriteData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                               std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                               std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize);
  std::int32_t SocketDevicePowerON();
  // One pushed record of `machine`: its 20 record bytes into `buf` (bytes of
  // `length` past them are zero), the pushed mark 2 into *status and the
  // push's sequence number into *value.
  std::int32_t SocketReadDataOnline(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                    std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs);

  bool isOpen() const;
  std::int32_t deviceKind() const;
  std::int32_t blockSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
