// Exports for the maintenance of a clock: its memories, its watchdog, its
// reset and its record read pointer.
#include <algorithm>

#include "pellowif/export.h"
#include "pellowif/maintenance.h"

using namespace pellowif;

namespace {

// Shared by the three memory reads; the Memory descriptor decides which memory is read. The bytes
// that maintenance::read returns are copied into buf, which must hold all of them. buf is
// untouched when the read fails or the handle names no open slot.
BOOL readInto(int handle, const maintenance::Memory& memory, long long address, uint8_t* buf) {
  if (buf == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto bytes = maintenance::read(slot, memory, address);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), buf);
    return true;
  });
}

}  // namespace

// maintenance::watchdog is passed directly as the body, so its result converts to BOOL just as a
// lambda's would.
PW_EXPORT BOOL WatchDogTest(int handle) { return onLine(handle, BOOL{0}, maintenance::watchdog); }

PW_EXPORT BOOL ReadRAMData(int handle, int address, uint8_t* buf) {
  return readInto(handle, maintenance::kRam, address, buf);
}

PW_EXPORT BOOL ReadEEPROMData(int handle, int address, uint8_t* buf) {
  return readInto(handle, maintenance::kEeprom, address, buf);
}

PW_EXPORT BOOL ReadFlashData(int handle, int address, uint8_t* buf) {
  return readInto(handle, maintenance::kFlash, address, buf);
}

PW_EXPORT BOOL ReadFlashPageData(int handle, int page, uint8_t* buf) {
  if (buf == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // buf must hold one whole flash page of 256 bytes. The span is given that fixed extent.
    return maintenance::readFlashPage(slot, page, std::span<uint8_t, maintenance::kFlashPageBytes>(buf, 256));
  });
}

PW_EXPORT BOOL WriteRAMByte(int handle, int address, int value) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return maintenance::writeRamByte(slot, address, value); });
}

PW_EXPORT BOOL WriteEEPROMData(int handle, int address, const uint8_t* buf) {
  if (buf == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // An EEPROM write always takes exactly 16 bytes from buf.
    return maintenance::writeEeprom(slot, address, std::span<const uint8_t, 16>(buf, 16));
  });
}

PW_EXPORT BOOL WriteFlashPageData(int handle, int page, const uint8_t* buf) {
  if (buf == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    return maintenance::writeFlashPage(slot, page, std::span<const uint8_t, maintenance::kFlashPageBytes>(buf, 256));
  });
}

PW_EXPORT BOOL WriteEEPROMByte(int handle, int address, int value) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return maintenance::writeEepromByte(slot, address, value); });
}

PW_EXPORT BOOL ResetClock(int handle, int model) {
  // A negative model is refused before any slot lookup.
  if (model < 0) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return maintenance::reset(slot, model); });
}

PW_EXPORT int RestoreData(int handle, int, BOOL forward) {
  // The second argument is ignored. The result is PW_RESTORE_NO_ANSWER when the handle names no
  // open slot or an exception escapes; otherwise it is whatever maintenance::restore reports.
  return onLine(handle, int{PW_RESTORE_NO_ANSWER}, [=](PortSlot& slot) { return maintenance::restore(slot, forward != 0); });
}
