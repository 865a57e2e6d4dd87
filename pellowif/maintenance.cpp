/*
 * Reads and writes clock memory with hex-digit commands, and builds resets and pointer moves from
 * them. command() assembles a head and fixed-width hex fields and refuses values that do not fit,
 * so nothing is sent for those. Writes wait for the clock's OK, while watchdog and wipe go out
 * unanswered. reset picks its method by model and version order, and restore checks the pointer
 * word and the neighbouring page before moving the pointer.
 */
#include "pellowif/maintenance.h"

#include <string>

#include "pellowif/addressing.h"
#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/identification.h"
#include "pellowif/ports.h"
#include "pellowif/wire.h"

namespace pellowif::maintenance {

namespace {

// The clock's address of the record read pointer in flash.
constexpr long long kPointerAddress = 0x000E00;
// EEPROM bytes whose zero makes a clock of order 2 forget its records.
constexpr int kResetBytes[] = {62, 63};
// The flash pages whose commit resets models 435/437 and 563.
constexpr int kResetPageOwn = 0x0FFF;
constexpr int kResetPage563 = 0x0000;

bool writeOk(PortSlot& slot, const std::string& command) {
  return exchange::waitOk(slot, command, wire::kCommandTimeoutMs);
}

// A command of fields of hex digits; nothing when one does not fit.
std::optional<std::string> command(const char* head, std::initializer_list<std::pair<long long, int>> fields) {
  std::string text = head;
  for (const auto& [value, digits] : fields) {
    const auto field = hex::upper(value, digits);
    if (!field) return std::nullopt;
    text += *field;
  }
  return text;
}

// A command that did not build gives false, with nothing sent.
bool send(PortSlot& slot, const std::optional<std::string>& text) { return text && writeOk(slot, *text); }

// The "C06" commit of a flash page and its guard, which only a reset sends.
bool commitResetPage(PortSlot& slot, int page) {
  const auto head = command("C06", {{page, 4}});
  return head && writeOk(slot, *head + std::string(wire::kResetGuard));
}

bool zeroResetBytes(PortSlot& slot) {
  for (int address : kResetBytes) {
    // Stops at the first failed write and leaves the later bytes unchanged.
    if (!writeEepromByte(slot, address, 0)) return false;
  }
  return true;
}

}  // namespace

std::optional<Sixteen> parseSixteen(std::string_view reply) {
  std::string digits;
  // Only spaces are removed. Digits beyond the first 32 are ignored, and any non-hex character
  // among those 32 fails the parse.
  for (char c : reply) {
    if (c != ' ') digits += c;
  }
  if (digits.size() < 32) return std::nullopt;
  const auto bytes = hex::parseBytes(std::string_view(digits).substr(0, 32));
  if (!bytes) return std::nullopt;
  Sixteen out{};
  std::copy(bytes->begin(), bytes->end(), out.begin());
  return out;
}

bool watchdog(PortSlot& slot) { return exchange::writeUnanswered(slot, "C00"); }

bool wipeRecords(PortSlot& slot) { return exchange::writeUnanswered(slot, "CJW"); }

std::optional<Sixteen> read(PortSlot& slot, const Memory& memory, long long address) {
  const auto text = command(memory.readCommand, {{address, memory.addressDigits}});
  if (!text) return std::nullopt;
  const auto reply = exchange::dataQuery(slot, *text, wire::kCommandTimeoutMs);
  return reply ? parseSixteen(*reply) : std::nullopt;
}

bool readFlashPage(PortSlot& slot, int page, std::span<std::uint8_t, kFlashPageBytes> out) {
  if (page < 0 || page > 0xFFFF) return false;
  for (int i = 0; i < 16; ++i) {
    // Byte addresses step by 16 across the page, so page 2 reads 0x200 through 0x2F0. On failure,
    // out keeps the rows already copied.
    const auto bytes = read(slot, kFlash, static_cast<long long>(page) * kFlashPageBytes + i * 16);
    if (!bytes) return false;
    std::copy(bytes->begin(), bytes->end(), out.begin() + i * 16);
  }
  return true;
}

bool writeRamByte(PortSlot& slot, int address, int value) {
  return send(slot, command("C04", {{address, 2}, {value, 2}}));
}

bool writeEepromByte(PortSlot& slot, int address, int value) {
  return send(slot, command("C07", {{address, 4}, {value, 2}}));
}

bool writeEeprom(PortSlot& slot, int address, std::span<const std::uint8_t, 16> bytes) {
  const auto head = command("C05", {{address, 4}});
  return head && writeOk(slot, *head + hex::ofBytes(bytes));
}

bool writeFlashPage(PortSlot& slot, int page, std::span<const std::uint8_t, kFlashPageBytes> bytes) {
  // The commit is built first, so a page above 0xFFFF sends nothing. Offsets run from 0x00 to 0xF0
  // and always fit two digits.
  const auto commit = command("C06", {{page, 4}});
  if (!commit) return false;
  for (int i = 0; i < 16; ++i) {
    const auto head = command("C050F", {{i * 16, 2}});
    if (!writeOk(slot, *head + hex::ofBytes(bytes.subspan(static_cast<std::size_t>(i) * 16, 16)))) return false;
  }
  return writeOk(slot, *commit + "0F");
}

bool reset(PortSlot& slot, int model) {
  const bool ownModel = model == 0;
  // The slot's model is known once its version order is: ask for that first.
  const int order = ownModel ? clock_model::versionOrder(slot, true) : identification::versionOrder(model);
  if (ownModel) model = slot.model;
  bool ok = false;
  // Models 547 and 564 wipe whatever their order. Any other order leaves ok false, so no watchdog
  // is sent.
  if (model == 547 || model == 564) {
    ok = wipeRecords(slot);
  } else if (order == 2) {
    ok = zeroResetBytes(slot);
  } else if (order == 3 && (model == 435 || model == 437)) {
    ok = commitResetPage(slot, kResetPageOwn);
  } else if (order == 3 && model == 563) {
    ok = commitResetPage(slot, kResetPage563);
  } else if (order == 3) {
    ok = zeroResetBytes(slot);
  }
  return ok && watchdog(slot);
}

std::optional<PointerWord> pointerWord(const Sixteen& bytes) {
  const PointerWord word{bytes[0], bytes[1]};
  // Bytes 2 and 3 must be the complements of bytes 0 and 1: p0 0x01 and p1 0x30 need 0xFE and
  // 0xCF. The other twelve bytes are not checked.
  if (bytes[2] != static_cast<std::uint8_t>(~word.p0) || bytes[3] != static_cast<std::uint8_t>(~word.p1)) {
    return std::nullopt;
  }
  return word;
}

int restore(PortSlot& slot, bool forward) {
  const auto id = addressing::enterReplyId(slot);
  if (!id) return PW_RESTORE_NO_ANSWER;
  // The ID is fetched first. Test-mode baud and mark parity are then set before the clock is
  // called, and they are not restored here.
  ports::setBaud(slot, wire::kTestModeBaud);
  ports::markParity(slot);
  if (!addressing::callClock(slot, *id)) return PW_RESTORE_NO_ANSWER;

  const auto pointerBytes = read(slot, kFlash, kPointerAddress);
  const auto pointer = pointerBytes ? pointerWord(*pointerBytes) : std::nullopt;
  if (!pointer) return PW_RESTORE_BAD_POINTER;
  const int p1 = pointer->p1;
  if (!forward && p1 <= 48) return PW_RESTORE_AT_START;   // 0 has no page before it either
  if (forward && p1 >= 159) return PW_RESTORE_AT_END;     // nor 255 one after it
  // p1 is the pointer's page: going backward needs more than 48, going forward less than 159. p1
  // 100 going forward gives neighbour 101, whose first word is read at 101 * 256 = 25856.
  const int neighbour = forward ? p1 + 1 : p1 - 1;

  const auto pageBytes = read(slot, kFlash, static_cast<long long>(neighbour) * kFlashPageBytes);
  const auto page = pageBytes ? pointerWord(*pageBytes) : std::nullopt;
  if (!page) return PW_RESTORE_BAD_POINTER;
  if (page->p0 == 1 && page->p1 == 0) return PW_RESTORE_PAGE_EMPTY;

  // The move writes the pointer address in six digits, then 00 and the neighbour page in two
  // digits each.
  const auto move = command("C06", {{kPointerAddress, 6}, {0, 2}, {neighbour, 2}});
  return send(slot, move) ? PW_RESTORE_OK : PW_RESTORE_NO_ANSWER;
}

}  // namespace pellowif::maintenance
