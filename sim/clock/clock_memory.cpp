/*
 * Maps maintenance-command addresses onto a clock's sparse memories and its record keeping. Reads
 * wrap the address to the memory's size and let flash record-keeping words win over stored bytes.
 * After that they fall back to written bytes, then to the part's blank value. Page commits copy
 * the EEPROM buffer into flash through the same read path, while writing the pointer word moves
 * the shared read mark in ClockRecords instead of touching flash.
 */
#include "sim/clock/clock_memory.h"

#include <algorithm>

#include "sim/clock/clock_device.h"

namespace velsim::clocks::memory {

namespace {

// One, two and three address bytes give these sizes; byte_at and write_byte wrap addresses by
// them.
std::uint32_t size_of(MemoryKind kind) {
  switch (kind) {
    case MemoryKind::Ram:
      return 0x100;
    case MemoryKind::Eeprom:
      return 0x10000;
    case MemoryKind::Flash:
      return 0x1000000;
  }
  return 0;
}

// Templated so one selection serves both the const maps in byte_at and the writable ones in
// write_byte.
template <typename Memory>
auto& bytes_of(Memory& memory, MemoryKind kind) {
  return kind == MemoryKind::Ram ? memory.ram : kind == MemoryKind::Eeprom ? memory.eeprom : memory.flash;
}

// Unwritten RAM reads 00 and unwritten flash and EEPROM read FF, except the EEPROM keep-mark bytes
// 62 and 63, which read 5A and A5.
std::uint8_t blank(MemoryKind kind, std::uint32_t address) {
  if (kind == MemoryKind::Ram) return 0x00;
  if (kind == MemoryKind::Eeprom && address >= kKeepMarkAddress && address < kKeepMarkAddress + kKeepMark.size()) {
    return kKeepMark[address - kKeepMarkAddress];
  }
  return 0xFF;
}

// Byte `index` (0..3) of the word (p0, p1, ~p0, ~p1).
std::uint8_t word_byte(std::uint8_t p0, std::uint8_t p1, std::uint32_t index) {
  // Example: p0 = 0x12 and p1 = 0x34 give 12 34 ED CB for indexes 0..3.
  const std::uint8_t plain = index % 2 == 0 ? p0 : p1;
  return index < 2 ? plain : static_cast<std::uint8_t>(~plain);
}

// The record keeping's word covering flash `address`, if any.
std::optional<std::uint8_t> record_keeping_byte(const ClockRecords& records, std::uint32_t address) {
  if (address >= kPointerAddress && address < kPointerAddress + 4) {
    // Clamped to the last slot of page 9F, (0x9F - 0x30 + 1) * 256 - 1 = 28671, so p1 stays inside
    // the record pages. Example: read_mark 300 gives p0 = 300 % 256 = 0x2C and p1 = 0x30 + 1 =
    // 0x31.
    const auto mark = std::min<std::size_t>(records.read_mark, (kLastRecordPage - kFirstRecordPage + 1) * kRecordsPerPage - 1);
    return word_byte(static_cast<std::uint8_t>(mark % kRecordsPerPage),
                     static_cast<std::uint8_t>(kFirstRecordPage + mark / kRecordsPerPage), address - kPointerAddress);
  }
  const auto page = address / kPageBytes;
  const auto offset = address % kPageBytes;
  // Only the first four bytes of pages 30..9F are record keeping; every other flash address falls
  // through to plain bytes.
  if (page < kFirstRecordPage || page > kLastRecordPage || offset >= 4) return std::nullopt;
  // A page holds records when its first slot is below the stored count. Example: with 300 stored,
  // pages 30 (slot 0) and 31 (slot 256) hold records, and page 32 (slot 512) reads 01 00 FE FF.
  const bool holds_records = (page - kFirstRecordPage) * kRecordsPerPage < records.stored.size();
  return holds_records ? word_byte(0x00, static_cast<std::uint8_t>(page), offset) : word_byte(0x01, 0x00, offset);
}

}  // namespace

std::uint8_t byte_at(const ClockMemory& memory, const ClockRecords& records, MemoryKind kind, std::uint32_t address) {
  address %= size_of(kind);
  if (kind == MemoryKind::Flash) {
    if (const auto kept = record_keeping_byte(records, address)) return *kept;
  }
  const auto& bytes = bytes_of(memory, kind);
  const auto found = bytes.find(address);
  return found != bytes.end() ? found->second : blank(kind, address);
}

void write_byte(ClockMemory& memory, MemoryKind kind, std::uint32_t address, std::uint8_t value) {
  bytes_of(memory, kind)[address % size_of(kind)] = value;
}

void commit_page(ClockMemory& memory, std::uint32_t page) {
  // Only fills the parameter: EEPROM reads never consult the records.
  static const ClockRecords kNoRecords;
  for (std::uint32_t i = 0; i < kPageBytes; ++i) {
    // Unwritten buffer bytes read as FF and land in flash as explicitly written FF bytes.
    const auto value = byte_at(memory, kNoRecords, MemoryKind::Eeprom, kPageBufferAddress + i);
    write_byte(memory, MemoryKind::Flash, page * kPageBytes + i, value);
  }
}

void erase_page(ClockMemory& memory, std::uint32_t page) {
  // Dropping the page's entries from the sparse map makes them read blank again; the
  // record-keeping words still come from ClockRecords.
  const auto first = memory.flash.lower_bound(page * kPageBytes);
  memory.flash.erase(first, memory.flash.lower_bound((page + 1) * kPageBytes));
}

bool write_word(ClockMemory& memory, ClockRecords& records, std::uint32_t address, std::uint8_t p0, std::uint8_t p1) {
  if (address == kPointerAddress) {
    if (p1 < kFirstRecordPage || p1 > kLastRecordPage) return false;
    // Example: p1 = 0x31 and p0 = 0x2C give 256 + 44 = 300. A mark beyond the stored records is
    // clamped to the stored count.
    const std::size_t mark = (p1 - kFirstRecordPage) * kRecordsPerPage + p0;
    records.read_mark = std::min(mark, records.stored.size());
    // The mark moved, so the record a repeat would resend is dropped.
    records.last_single.reset();
    return true;
  }
  // At the start of a record page these bytes are stored but hidden on read by
  // record_keeping_byte.
  for (std::uint32_t i = 0; i < 4; ++i) write_byte(memory, MemoryKind::Flash, address + i, word_byte(p0, p1, i));
  return true;
}

bool restart_clears_records(const ClockMemory& memory) {
  // A committed reset page decides on its own, whatever the marks hold.
  if (memory.reset_pending) return true;
  const auto mark = [&](std::uint32_t i) {
    const auto found = memory.eeprom.find(kKeepMarkAddress + i);
    // Unwritten mark bytes read as their kept values, so only writing both to zero arms the clear.
    return found != memory.eeprom.end() ? found->second : kKeepMark[i];
  };
  return mark(0) == 0 && mark(1) == 0;
}

void mark_records_kept(ClockMemory& memory) {
  memory.reset_pending = false;
  // Erasing rather than storing 5A A5 lets the blank values show through again.
  for (std::uint32_t i = 0; i < kKeepMark.size(); ++i) memory.eeprom.erase(kKeepMarkAddress + i);
}

}  // namespace velsim::clocks::memory
