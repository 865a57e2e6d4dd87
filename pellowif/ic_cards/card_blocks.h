// The 16-byte blocks of the IC card on a clock's reader: reading and
// writing one block, clearing a sector, the serial number, the sector key
// blocks, the access keys and the sector parameters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::ic_cards {

using Block = std::array<std::uint8_t, 16>;

inline constexpr int kRecordBlock = -1;  // the card record: the command without a block number
inline constexpr int kBlockCount = 128;
inline constexpr int kCardCapability = 4;

// -1 (the card record) or 0..127.
bool validBlock(int block);
// The key block of the sector holding `block` (the block number with bits 0-1 set).
int keyBlockOf(int block);

int cardTimeoutMs();
int portTimeoutMs();
// What an ordinary command waits for its answer, whatever the port time-out.
int commandTimeoutMs();
// The card time-out from version order 2 on, the port time-out below.
int timeoutByOrder(PortSlot& slot);

// The command text addressing `block`: the head alone for -1, else the
// head and the block as 2 hex digits; nothing for a block out of range.
std::optional<std::string> blockCommand(std::string_view head, int block);

// The 16 bytes of exactly 32 hex digits, in their order.
std::optional<Block> blockOfHex(std::string_view digits);
// The 32 hex digits of a reply as the block as written: at version order 2
// and above the clock sends it last byte first.
std::optional<Block> blockOfReply(std::string_view reply, int versionOrder);

// One block read; nothing when the reply is not 32 hex digits. Learns the
// card capability on success.
std::optional<Block> readBlock(PortSlot& slot, int block, int timeoutMs);
std::optional<Block> readBlock(PortSlot& slot, int block);
// "CT" (or `head`) + 32 hex digits (+ block); true when the clock accepts.
bool writeBlock(PortSlot& slot, const Block& bytes, int block, int timeoutMs, std::string_view head = "CT");
bool writeBlock(PortSlot& slot, const Block& bytes, int block);

// ClearICCard: zeros in blocks 0..2 of the sector of `block` (-1: the
// client code), never block 0 of the card; one bare write at order 1.
bool clearSector(PortSlot& slot, int block);

// ReadICCardSerialNo: the hex text of at most 4 (wide: 8) bytes.
std::optional<std::string> serialNumber(PortSlot& slot, bool wide);
// The serial number in a "CSS" reply: a leading character that is not a
// hex digit is skipped; then hex pairs, at most 4 (wide: 8) bytes.
std::optional<std::string> serialOfReply(std::string_view reply, bool wide);

// The key block of the sector of `block` as 32 hex digits (order 1: "ES").
std::optional<std::string> readKeyBlock(PortSlot& slot, int block);
bool writeKeyBlock(PortSlot& slot, const Block& bytes, std::string_view text, int block);

// An access key: its first 12 characters, which must be hex digits, are
// what the clock gets; a shorter text is no key.
bool validAccessKey(std::string_view key);
bool modifyAccessPassword(PortSlot& slot, int sector, std::string_view oldKey, std::string_view newKey);

// The sector parameter text "d" + "nn" + "xx" of a "CNCK" reply, and the
// command that sets one; nothing when the text does not fit.
std::optional<std::string> sectorParameterOfReply(std::string_view reply);
std::optional<std::string> sectorParameterCommand(int sector, std::string_view text);
bool validSector(int sector);

}  // namespace pellowif::ic_cards
