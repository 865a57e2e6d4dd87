// The card record (card field and holder's name in one block), its name
// in the 756 encoding, the extended block of encoding 435, and the writing
// of a record onto a blank or matching card.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/ic_cards/card_blocks.h"

namespace pellowif::ic_cards {

inline constexpr int kEncoding435 = 435;
inline constexpr int kEncoding735 = 735;
inline constexpr int kEncoding756 = 756;
inline constexpr std::size_t kNameBytes = 8;
inline constexpr std::size_t kPinDigits = 6;

using NameBytes = std::array<std::uint8_t, kNameBytes>;

// The name padded with spaces; nothing when longer than 8 bytes.
std::optional<NameBytes> plainName(std::string_view name);
std::string plainNameText(const NameBytes& bytes);
// The name of the 756 encoding: double-byte characters aligned to even
// offsets, each byte stored plus 0x60.
NameBytes name756(std::string_view name);
std::string name756Text(const NameBytes& bytes);

// What the extended block of encoding 435 carries.
struct Extension {
  int a = 0, b = 0, c = 0;
  std::string pin;  // up to 6 digits
  int bytes[4] = {0, 0, 0, 0};
};

// Whether the client code asks for the extended block, and its number.
bool hasExtension(int clientCode, int encoding);
int extensionBlock(int clientCode);
// The extended block after `record`; nothing when a value does not fit.
std::optional<Block> extensionOf(const Extension& extension, const Block& record);
// The values of an extended block; nothing when its complement or check byte is wrong.
std::optional<Extension> readExtension(const Block& block, const Block& record);

struct RecordRead {
  std::string card;
  std::string name;
  int extra = 0, extra2 = 0, encoding = 0;
  Extension extension;
};

// The caller's arguments of WriteICCardEx.
struct RecordWrite {
  std::string card;
  std::string name;
  Extension extension;
  int style1 = 0, style2 = 0, encoding = 0;
  bool extended = false;
};

// The card record read (up to three attempts) and decoded, with its extended block.
std::optional<RecordRead> readRecord(PortSlot& slot);
// The record block the arguments make; nothing when one does not fit.
std::optional<Block> recordBlockOf(PortSlot& slot, const RecordWrite& write);
// Whether the clock takes the extended record write "CTX".
bool takesExtendedForm(PortSlot& slot);
// Checks what can be checked without the clock: name, PIN, values and a
// card in one of the explicit encodings (756, 435, 735).
bool validRecordArguments(const RecordWrite& write);
bool writeRecord(PortSlot& slot, const RecordWrite& write);

// WriteMatchICCard: writes onto a blank card (newCard) or onto the card
// that carries the same number; `retry` keeps trying (a bounded number of
// times) while another card is on the reader.
bool writeMatching(PortSlot& slot, const RecordWrite& write, bool newCard, bool retry);

}  // namespace pellowif::ic_cards
