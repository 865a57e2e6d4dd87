/*
 * Builds the clock commands that read and write one 16-byte card block, and wraps them in
 * sector-level operations. These cover clearing a sector, its key block, the serial number, the
 * access keys and the sector parameters. Replies go through exchange::dataQuery and accepts
 * through exchange::waitOk, waiting with time-outs taken from the library settings or the wire
 * layer. The version order read through clock_model chooses between the order-1 command forms and
 * the block-addressed ones. It also decides whether block replies come last byte first. Sector
 * operations map block -1 to the slot's client code before addressing a real block.
 */
#include "pellowif/ic_cards/card_blocks.h"

#include <algorithm>
#include <cctype>

#include "pellowif/clock_model.h"
#include "pellowif/errors.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/wire.h"

namespace pellowif::ic_cards {

namespace {

// Four blocks make a sector, so 128 blocks give 32 sectors, numbered 0..31.
constexpr int kSectorCount = kBlockCount / 4;
constexpr std::size_t kBlockDigits = 32;
constexpr std::size_t kAccessKeyDigits = 12;
constexpr std::size_t kSerialBytes = 4;
constexpr std::size_t kWideSerialBytes = 8;

int order(PortSlot& slot) { return clock_model::versionOrder(slot, true); }

}  // namespace

bool validBlock(int block) { return block >= kRecordBlock && block < kBlockCount; }

// Setting bits 0-1 gives the last block of the sector: block 9 gives 11.
int keyBlockOf(int block) { return block | 3; }

int cardTimeoutMs() { return lib().settings.cardTimeoutMs; }
int portTimeoutMs() { return lib().settings.portTimeoutMs; }
int commandTimeoutMs() { return wire::kCommandTimeoutMs; }
int timeoutByOrder(PortSlot& slot) { return order(slot) >= 2 ? cardTimeoutMs() : portTimeoutMs(); }

std::optional<std::string> blockCommand(std::string_view head, int block) {
  if (!validBlock(block)) return std::nullopt;
  std::string command(head);
  // The block goes out as two capital hex digits: "CS" with block 10 becomes "CS0A".
  if (block != kRecordBlock) command += hex::byte(static_cast<std::uint8_t>(block));
  return command;
}

std::optional<Block> blockOfHex(std::string_view digits) {
  if (digits.size() != kBlockDigits) return std::nullopt;
  const auto bytes = hex::parseBytes(digits);
  if (!bytes) return std::nullopt;
  Block block{};
  std::copy(bytes->begin(), bytes->end(), block.begin());
  return block;
}

std::optional<Block> blockOfReply(std::string_view reply, int versionOrder) {
  auto block = blockOfHex(reply);
  // Undoing the reversal here means callers see the block in written order at every version order.
  if (block && versionOrder >= 2) std::reverse(block->begin(), block->end());
  return block;
}

std::optional<Block> readBlock(PortSlot& slot, int block, int timeoutMs) {
  const auto command = blockCommand("CS", block);
  if (!command) return std::nullopt;
  const auto reply = exchange::dataQuery(slot, *command, timeoutMs);
  if (!reply) return std::nullopt;
  const auto bytes = blockOfReply(*reply, order(slot));
  // Only a well-formed block marks the card capability as present; a failed read leaves it as it
  // was.
  if (bytes) slot.capabilities.learn(kCardCapability, true);
  return bytes;
}

std::optional<Block> readBlock(PortSlot& slot, int block) { return readBlock(slot, block, cardTimeoutMs()); }

bool writeBlock(PortSlot& slot, const Block& bytes, int block, int timeoutMs, std::string_view head) {
  if (!validBlock(block)) return false;
  // The data come before the block number: writing block 5 sends "CT", then 32 hex digits, then
  // "05".
  std::string command = std::string(head) + hex::ofBytes(bytes);
  if (block != kRecordBlock) command += hex::byte(static_cast<std::uint8_t>(block));
  return exchange::waitOk(slot, command, timeoutMs);
}

bool writeBlock(PortSlot& slot, const Block& bytes, int block) { return writeBlock(slot, bytes, block, cardTimeoutMs()); }

bool clearSector(PortSlot& slot, int block) {
  if (!validBlock(block)) return false;
  const Block zeros{};
  // At version order 1 a single bare record write of zeros is sent, whatever block was asked for.
  if (order(slot) == 1) return writeBlock(slot, zeros, kRecordBlock);
  // The record block stands for the client code's block. If that block is also out of range or -1,
  // the call fails.
  if (block == kRecordBlock) block = slot.clientCode;
  if (!validBlock(block) || block == kRecordBlock) return false;
  // first is the first block of the sector: block 9 gives 8, so blocks 8, 9 and 10 are zeroed and
  // key block 11 is kept.
  const int first = 4 * (block / 4);
  for (int b = first; b < first + 3; ++b) {
    // Block 0 of the card is never written, so sector 0 clears only blocks 1 and 2.
    if (b == 0) continue;
    if (!writeBlock(slot, zeros, b)) {
      // Any failed write is reported as a time-out and stops the loop, and blocks zeroed before it
      // stay zeroed.
      setError(slot, PW_ERR_TIMEOUT);
      return false;
    }
  }
  return true;
}

std::optional<std::string> serialNumber(PortSlot& slot, bool wide) {
  const auto reply = exchange::dataQuery(slot, "CSS", cardTimeoutMs());
  if (!reply) return std::nullopt;
  return serialOfReply(*reply, wide);
}

std::optional<std::string> serialOfReply(std::string_view text, bool wide) {
  // One leading non-hex character is dropped: "S1A2B3C4D" gives "1A2B3C4D".
  if (!text.empty() && std::isxdigit(static_cast<unsigned char>(text.front())) == 0) text.remove_prefix(1);
  const std::size_t most = 2 * (wide ? kWideSerialBytes : kSerialBytes);
  // An empty text, an odd length, more than 8 (wide: 16) digits or a non-hex character all give
  // nothing.
  if (text.empty() || text.size() % 2 != 0 || text.size() > most || !hex::allHex(text)) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> readKeyBlock(PortSlot& slot, int block) {
  if (!validBlock(block)) return std::nullopt;
  if (order(slot) == 1) {
    // Order 1 has its own key command with no block number. A reply of exactly 32 characters is
    // passed on unchanged.
    auto reply = exchange::dataQuery(slot, "ES", cardTimeoutMs());
    if (!reply || reply->size() != kBlockDigits) return std::nullopt;
    return reply;
  }
  if (block == kRecordBlock) block = slot.clientCode;
  if (!validBlock(block) || block == kRecordBlock) return std::nullopt;
  const auto bytes = readBlock(slot, keyBlockOf(block));
  if (!bytes) return std::nullopt;
  // The bytes come out as hex in written order, because readBlock has already undone any reversal.
  return hex::ofBytes(*bytes);
}

bool writeKeyBlock(PortSlot& slot, const Block& bytes, std::string_view text, int block) {
  if (!validBlock(block)) return false;
  // At order 1 the caller's text is sent as given and the bytes are unused. From order 2 on, only
  // the bytes are written.
  if (order(slot) == 1) return exchange::waitOk(slot, "ET" + std::string(text), cardTimeoutMs());
  if (block == kRecordBlock) block = slot.clientCode;
  if (!validBlock(block) || block == kRecordBlock) return false;
  return writeBlock(slot, bytes, keyBlockOf(block));
}

bool validAccessKey(std::string_view key) {
  // Characters after the first 12 are allowed, but only the first 12 are ever sent.
  return key.size() >= kAccessKeyDigits && hex::allHex(key.substr(0, kAccessKeyDigits));
}

bool validSector(int sector) { return sector >= 0 && sector < kSectorCount; }

bool modifyAccessPassword(PortSlot& slot, int sector, std::string_view oldKey, std::string_view newKey) {
  if (!validSector(sector) || !validAccessKey(oldKey) || !validAccessKey(newKey)) return false;
  // The sector goes out in decimal without padding: sector 3 sends "3" and sector 12 sends "12".
  return exchange::waitOk(slot,
                          "CNCJ" + std::to_string(sector) + std::string(oldKey.substr(0, kAccessKeyDigits)) +
                              std::string(newKey.substr(0, kAccessKeyDigits)),
                          commandTimeoutMs());
}

std::optional<std::string> sectorParameterOfReply(std::string_view reply) {
  if (reply.size() < 6) return std::nullopt;
  const auto p = hex::parseByte(reply.substr(0, 2));
  const auto q = hex::parseByte(reply.substr(2, 2));
  if (!p || !q) return std::nullopt;
  // The top bit of the first byte becomes the leading digit, and the second byte divided by 4
  // becomes two digits. Reply "801A3F" gives 1, then 26/4 = 6 as "06", then "3F": "1063F".
  const auto digits = hex::decimal(*q / 4, 2);
  return std::to_string(*p / 128) + *digits + std::string(reply.substr(4, 2));
}

std::optional<std::string> sectorParameterCommand(int sector, std::string_view text) {
  if (!validSector(sector) || text.size() != 5) return std::nullopt;
  if (text[0] != '0' && text[0] != '1') return std::nullopt;
  const auto count = hex::parseDecimal(text.substr(1, 2));
  if (!count || *count < 0 || *count * 4 + 2 > 255 || !hex::allHex(text.substr(3, 2))) return std::nullopt;
  // Reverses the reply form: "1063F" gives byte 80, then 6*4+2 = 26 as "1A", then "3F", so sector
  // 5 sends "CNCK5801A3F". A count above 63 would not fit the byte and is refused.
  return "CNCK" + std::to_string(sector) + hex::byte(static_cast<std::uint8_t>((text[0] - '0') * 128)) +
         hex::byte(static_cast<std::uint8_t>(*count * 4 + 2)) + std::string(text.substr(3, 2));
}

}  // namespace pellowif::ic_cards
