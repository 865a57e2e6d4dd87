// Exports for the blocks of the card on the reader: reading and writing a
// block, clearing a sector, the serial number, the sector keys, the access
// keys and the sector parameters.
#include <algorithm>

#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::ic_cards;

namespace {

// The 16 bytes of a caller's text of exactly 32 hex digits.
std::optional<Block> blockOfText(const char* text) { return text != nullptr ? blockOfHex(text) : std::nullopt; }

// The clock's reply with its pair order reversed. From version order 2 on
// the reply comes last byte first, so this is the block as written.
std::string replyReversed(PortSlot& slot, Block block) {
  // Bytes are reversed only below version order 2. From 2 on they are written as hex in the order
  // readBlock returned them.
  if (clock_model::versionOrder(slot, true) < 2) std::reverse(block.begin(), block.end());
  return hex::ofBytes(block);
}

}  // namespace

// On success `buf` receives the whole Block. A failed read leaves it untouched.
PW_EXPORT BOOL ReadCardMessage(int handle, uint8_t* buf, int block) {
  if (buf == nullptr || !validBlock(block)) return 0;
  // The lambda's bool becomes the BOOL result. BOOL{0} is the fallback value handed to onLine.
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto bytes = readBlock(slot, block);
    if (bytes) std::copy(bytes->begin(), bytes->end(), buf);
    return bytes.has_value();
  });
}

PW_EXPORT BOOL ReadCardMessageString(int handle, char* out, int block) {
  if (out == nullptr || !validBlock(block)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto bytes = readBlock(slot, block);
    // The hex text is limited to PW_IC_BLOCK_TEXT characters by copyOut.
    if (bytes) copyOut(out, replyReversed(slot, *bytes), PW_IC_BLOCK_TEXT);
    return bytes.has_value();
  });
}

PW_EXPORT BOOL WriteCardMessage(int handle, const uint8_t* buf, int block) {
  if (buf == nullptr || !validBlock(block)) return 0;
  Block bytes{};
  // Exactly one Block's worth of bytes is read from the caller's buffer, which must hold at least
  // that many. The copy is taken before the lambda, which captures it by value.
  std::copy(buf, buf + bytes.size(), bytes.begin());
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return writeBlock(slot, bytes, block); });
}

PW_EXPORT BOOL WriteCardMessageString(int handle, const char* text, int block) {
  const auto bytes = blockOfText(text);
  // A null text, or one that is not 32 hex digits, fails here before any port work.
  if (!bytes || !validBlock(block)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return writeBlock(slot, *bytes, block); });
}

PW_EXPORT BOOL ClearICCard(int handle, int block) {
  if (!validBlock(block)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return clearSector(slot, block); });
}

PW_EXPORT BOOL ReadICCardSerialNo(int handle, char* out, BOOL wide) {
  if (out == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // Clearing `out` first means a failed read still leaves it holding the empty string.
    copyOut(out, "", PW_IC_SERIAL_TEXT);
    const auto serial = serialNumber(slot, wide != 0);
    if (serial) copyOut(out, *serial, PW_IC_SERIAL_TEXT);
    return serial.has_value();
  });
}

PW_EXPORT BOOL ReadICCardPassWord(int handle, char* out, int block) {
  if (out == nullptr || !validBlock(block)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto key = readKeyBlock(slot, block);
    if (key) copyOut(out, *key, PW_IC_BLOCK_TEXT);
    return key.has_value();
  });
}

PW_EXPORT BOOL WriteICCardPassWord(int handle, const char* text, int block) {
  const auto bytes = blockOfText(text);
  if (!bytes || !validBlock(block)) return 0;
  // writeKeyBlock gets both the parsed bytes and the caller's original text.
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return writeKeyBlock(slot, *bytes, text, block); });
}

PW_EXPORT BOOL ModifyICAccessPassword(int handle, int sector, const char* oldKey, const char* newKey) {
  const std::string oldText = textOf(oldKey);
  const std::string newText = textOf(newKey);
  // The sector and both keys are checked before the port is touched; a bad key fails without
  // sending anything.
  if (!validSector(sector) || !validAccessKey(oldText) || !validAccessKey(newText)) return 0;
  return onLine(handle, BOOL{0},
                [&](PortSlot& slot) { return modifyAccessPassword(slot, sector, oldText, newText); });
}

PW_EXPORT BOOL ReadICSectorParameter(int handle, int sector, char* out) {
  if (out == nullptr || !validSector(sector)) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // The sector goes as plain decimal, so sector 3 gives "CNCK3". This query uses the port
    // timeout, not the command timeout.
    const auto reply = exchange::dataQuery(slot, "CNCK" + std::to_string(sector), portTimeoutMs());
    const auto parameter = reply ? sectorParameterOfReply(*reply) : std::nullopt;
    // The parameter text is limited to 6 characters in `out`.
    if (parameter) copyOut(out, *parameter, 6);
    return parameter.has_value();
  });
}

PW_EXPORT BOOL SetICSectorParameter(int handle, int sector, const char* text) {
  // sectorParameterCommand checks both the sector and the text. When it returns nothing, 0 comes
  // back without the port being used.
  const auto command = sectorParameterCommand(sector, textOf(text));
  if (!command) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return exchange::waitOk(slot, *command, commandTimeoutMs()); });
}
