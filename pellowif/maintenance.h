// Maintenance of a clock: reading and writing its RAM, EEPROM and flash
// 16 bytes at a time, restarting it through its watchdog, resetting it to
// its factory records, and moving its record read pointer a flash page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::maintenance {

using Sixteen = std::array<std::uint8_t, 16>;

// A memory the clock lets the PC read: its read command and the width of
// its addresses in hex digits.
struct Memory {
  const char* readCommand;
  int addressDigits;
};
inline constexpr Memory kRam{"C01", 2};
inline constexpr Memory kEeprom{"C02", 4};
inline constexpr Memory kFlash{"C03", 6};

inline constexpr int kFlashPageBytes = 256;

// The 16 bytes of a memory reply: at least 32 hex digits once spaces are
// removed; nothing otherwise.
std::optional<Sixteen> parseSixteen(std::string_view reply);

// "C00", written without waiting for a reply: the clock restarts.
bool watchdog(PortSlot& slot);

// "CJW": models 547 and 564 clear their records at once; no reply.
bool wipeRecords(PortSlot& slot);

// 16 bytes at `address`; nothing for an address the memory does not have
// (nothing sent) or a reply that holds fewer.
std::optional<Sixteen> read(PortSlot& slot, const Memory& memory, long long address);

// The 16 reads of a flash page into `page`; false at the first short reply.
bool readFlashPage(PortSlot& slot, int page, std::span<std::uint8_t, kFlashPageBytes> out);

bool writeRamByte(PortSlot& slot, int address, int value);
bool writeEepromByte(PortSlot& slot, int address, int value);
bool writeEeprom(PortSlot& slot, int address, std::span<const std::uint8_t, 16> bytes);
bool writeFlashPage(PortSlot& slot, int page, std::span<const std::uint8_t, kFlashPageBytes> bytes);

// ResetClock: `model` 0 means the slot's model.
bool reset(PortSlot& slot, int model);

// The flash word that holds the record read pointer: p0, p1, ~p0, ~p1.
struct PointerWord {
  std::uint8_t p0 = 0;
  std::uint8_t p1 = 0;
};
std::optional<PointerWord> pointerWord(const Sixteen& bytes);

// RestoreData: one of PW_RESTORE_*.
int restore(PortSlot& slot, bool forward);

}  // namespace pellowif::maintenance
