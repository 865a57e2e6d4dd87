// The ZX30P terminals' command packets over a serial line (COMn through
// ports.ini), optionally through a dial-up modem: one object per line.
//
// Calls answer ZX30SER_OK when the terminal answered, whether it accepted
// (*status = 1) or refused (*status = 0, its code in *value), and
// ZX30SER_FAILED when the object is not open, an argument is refused
// (nothing is then sent: a null status or buffer, a time-out of 0, a block
// size the packet buffer cannot carry) or no usable reply came within the
// time-out. Out-parameters are written only with ZX30SER_OK. No member
// throws.
//
// *value goes both ways: its low byte travels in byte 12 of every packet of
// the call (the terminal's backup number, or privilege x 16 + backup), and
// the reply's value comes back in it. A null value sends 0 there.
//
// Records the terminal pushes while on-line reporting is on are never taken
// as the reply to a command: they wait in a queue, per machine number, for
// A25ReadDataOnline.
#pragma once

#include <cstdint>
#include <memory>

#define ZX30SER_API __attribute__((visibility("default")))

inline constexpr std::int32_t ZX30SER_OK = 1;
inline constexpr std::int32_t ZX30SER_FAILED = 0;

class ZX30SER_API Czx30ser {
 public:
  // The line: 115,200 baud, 8 data bits, no parity, 1 stop bit, exclusive.
  static constexpr int kBaud = 115200;
  // Block size after A25DeviceKindSet: 256 for DeviceKind 1, else 1,000.
  static constexpr std::int32_t kSmallBlock = 256;
  static constexpr std::int32_t kLargeBlock = 1000;

  Czx30ser();
  ~Czx30ser();
  Czx30ser(const Czx30ser&) = delete;
  Czx30ser& operator=(const Czx30ser&) = delete;

  // 1 to 3 (the control passes DeviceKind 4 as 3); sets the block size.
  // ZX30SER_FAILED for another value. Before any, the kind is 3.
  std::int32_t A25DeviceKindSet(std::int32_t kind);
  // Opens COM<port> (1 to 255), closing this object's line first. With
  // `useModem`, the telephone number (1 to 63 of 0-9 * # , P T W) is dialled
  // and the open succeeds when the modem connects within `dialWaitSeconds`
  // seconds (20 when 0 or less).
  std::int32_t A25OpenComm(std::int32_t port, std::int32_t useModem, const char* telephone,
                           std::int32_t dialWaitSeconds);
  std::int32_t A25CloseComm();
  // One command; each reply is awaited for up to `timeoutMs`, three attempts.
  std::int32_t A25SendCommand(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                              std::uint32_t* value, std::uint32_t timeoutMs);
  // A data area of `length` bytes in blocks of `blockSize` (1 to 9,993 read,
  // 9,987 write); block reads one attempt, block writes three.
  std::int32_t A25ReadData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine, std::uint8_t command,
                           std::uint32_t param, std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs,
                           std::int32_t blockSize);
  std::int32_t A25WriteData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                            std::uint8_t command, std::uint32_t param, std::uint16_t* status, std::uint32_t* value,
                            std::uint32_t timeoutMs, std::int32_t blockSize);
  // The wake-up packet, 30 times.
  std::int32_t A25DevicePowerON();
  // One pushed record of `machine` (its 20 record bytes; bytes of `length`
  // past them are zero), the oldest queued or the first arriving within
  // `timeoutMs`; nothing is sent, and replies arriving meanwhile are
  // dropped.
  std::int32_t A25ReadDataOnline(std::uint8_t machine, std::uint8_t* buf, std::uint16_t length,
                                 std::uint32_t timeoutMs);

  bool isOpen() const;
  std::int32_t deviceKind() const;
  std::int32_t blockSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
