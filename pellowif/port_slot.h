// One port slot: the state the library keeps for one open serial port or
// TCP connection, and the link it talks through.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pellowif/pellowif.h"
#include "pellowif/wire.h"
#include "platform/link/link.h"

namespace pellowif {

using velmora::link::Link;

// Learned feature bits: bit n is present/absent once `known` has it.
struct Capabilities {
  std::uint64_t values = 0;
  std::uint64_t known = 0;

  static constexpr int kBits = 48;
  bool isKnown(int bit) const { return bit >= 0 && bit < kBits && ((known >> bit) & 1) != 0; }
  bool value(int bit) const { return bit >= 0 && bit < kBits && ((values >> bit) & 1) != 0; }
  void learn(int bit, bool present);
  // The six bytes of a mask, byte 0 first.
  static std::array<std::uint8_t, 6> bytesOf(std::uint64_t mask);
};

struct Notification {
  PW_EVENT_HOOK hook = nullptr;
  void* context = nullptr;
};

struct PortSlot {
  std::unique_ptr<Link> link;
  int clockId = 0;
  int portNumber = 0;
  int baud = 0;
  int versionOrder = 0;
  int model = 0;
  int clientCode = 0;
  int recentError = 0;
  int readerType = 0;
  double version = 0;
  bool modelKnown = false;
  bool modelFromClock = false;  // the cached model came from the clock's answer
  bool called = false;
  bool testMode = false;
  bool saveSettings = false;
  bool cmdVerify = false;
  std::array<Notification, PW_EVENT_COUNT> notifications{};
  Capabilities capabilities;
  std::string lastCommand;  // at most wire::kCommandBufferSize bytes
  std::string received;     // at most wire::kReceiveBufferSize bytes

  bool isOpen() const { return link != nullptr && link->isOpen(); }
  // The handle callers name this slot by: its link's descriptor, 0 when empty.
  int handle() const { return isOpen() ? link->fd() : 0; }
  bool isSerial() const { return isOpen() && link->kind() == velmora::link::LinkKind::Serial; }

  // Empties the slot (the link is closed); every field back to zero.
  void clear();
  // Keeps the link, resets everything else.
  void resetState();
};

}  // namespace pellowif
