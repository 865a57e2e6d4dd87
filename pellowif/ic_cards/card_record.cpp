/*
 * Reads and writes the card record, the block the clock addresses without a block number. It holds
 * the card field in bytes 0..7 and a name from byte 8. readRecord identifies the clock, reads the
 * record with retries and decodes the field and name by encoding and model. It then reads and
 * checks any extension block. writeRecord builds the record from a RecordWrite, picks the "CT" or
 * "CTX" head by version order and model, and then writes the extension, which is tied to the
 * record through its check byte. writeMatching first checks that the card on the reader is blank
 * or the same card.
 */
#include "pellowif/ic_cards/card_record.h"

#include <algorithm>

#include "pellowif/capabilities.h"
#include "pellowif/card_encoding.h"
#include "pellowif/card_field.h"
#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/ic_cards/block_bytes.h"
#include "pellowif/library_state.h"

namespace pellowif::ic_cards {

namespace {

using namespace block_bytes;

constexpr std::uint8_t kNameShift = 0x60;
constexpr std::uint8_t kDoubleByteLead = 0xA0;
constexpr int kRecordAttempts = 3;
constexpr int kMatchReadAttempts = 4;
constexpr int kExtendedFormModel = 593;
constexpr double kSpecialGroupExtendedFrom = 1.3;
constexpr int kWrongCardState = 3;

// The clock's model; identifying it first also reads the client code of
// clocks with a card reader, which decides the extended block.
std::optional<clock_model::Model> knownClock(PortSlot& slot) {
  // Version order 0 stops every record read or write before any card command is sent.
  if (clock_model::versionOrder(slot, true) == 0) return std::nullopt;
  return clock_model::get(slot);
}

bool timedOut(PortSlot& slot) { return slot.recentError == PW_ERR_TIMEOUT; }

// Up to three reads of `block`, the last early when the clock stays silent.
std::optional<Block> readWithRetries(PortSlot& slot, int block, int timeoutMs) {
  for (int attempt = 0; attempt < kRecordAttempts; ++attempt) {
    // Cleared on each attempt so that the time-out seen by timedOut belongs to this read only.
    slot.recentError = 0;
    if (auto bytes = readBlock(slot, block, timeoutMs)) return bytes;
    // A silent clock ends the retries at once, while other failures, such as a malformed reply,
    // get up to three tries.
    if (timedOut(slot)) break;
  }
  return std::nullopt;
}

card_field::Field fieldOfRecord(const Block& record) {
  card_field::Field field{};
  std::copy(record.begin(), record.begin() + 8, field.begin());
  return field;
}

NameBytes nameOfRecord(const Block& record) {
  NameBytes name{};
  std::copy(record.begin() + 8, record.end(), name.begin());
  return name;
}

std::string withoutTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The field text of the explicit encodings, which need nothing of the clock.
std::optional<std::string> explicitField(const RecordWrite& w) {
  using namespace card_encoding;
  switch (w.encoding) {
    case kEncoding756:
      // The 756 encoding needs style1 to fit in 16 bits.
      if (w.style1 < 0 || w.style1 > 0xFFFF) return std::nullopt;
      return numeric756(w.card, w.style1);
    case kEncoding435: {
      // With style1 0 the 435 encoding takes its plain form. Otherwise style1 must be 3..6 and
      // style2 a byte, and together they make the ByteSetting.
      if (w.style1 == 0) return numeric435(w.card);
      if (w.style1 < 3 || w.style1 > 6 || w.style2 < 0 || w.style2 > 0xFF) return std::nullopt;
      return numeric435(w.card, ByteSetting{w.style1, w.style2});
    }
    case kEncoding735:
      if (w.style1 < 0 || w.style1 > 15) return std::nullopt;
      return packed735(w.card, w.style1);
    default:
      return std::nullopt;
  }
}

bool explicitEncoding(int encoding) {
  return encoding == kEncoding756 || encoding == kEncoding435 || encoding == kEncoding735;
}

std::optional<std::string> encodedField(PortSlot& slot, const RecordWrite& w) {
  if (explicitEncoding(w.encoding)) return explicitField(w);
  // Other encodings take their style from the request, or from the library setting when style1 is
  // 0. They are also given the reader type and version order.
  return card_encoding::byStyle(w.style1 != 0 ? w.style1 : lib().settings.cardStyle, w.card, std::nullopt, w.style2,
                                {slot.readerType, clock_model::versionOrder(slot, true)});
}

}  // namespace

std::optional<NameBytes> plainName(std::string_view name) {
  if (name.size() > kNameBytes) return std::nullopt;
  NameBytes bytes;
  bytes.fill(' ');
  // Padded with spaces to kNameBytes; an over-long name gives nothing rather than being cut.
  std::copy(name.begin(), name.end(), bytes.begin());
  return bytes;
}

std::string plainNameText(const NameBytes& bytes) {
  return withoutTrailingSpaces(std::string(bytes.begin(), bytes.end()));
}

NameBytes name756(std::string_view name) {
  std::string text(name);
  // Every double-byte character starts at an even offset.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const auto here = static_cast<std::uint8_t>(text[i]);
    const auto next = static_cast<std::uint8_t>(text[i + 1]);
    // A single-byte character before a double-byte lead would leave the lead at an odd offset. In
    // a short text a space is inserted to push the lead to an even offset. In a full text that
    // character is dropped instead, and the same offset is checked again.
    if (here < kDoubleByteLead && next >= kDoubleByteLead) {
      if (text.size() < kNameBytes) {
        text.insert(i + 1, 1, ' ');
      } else {
        text.erase(i, 1);
        i -= 2;  // look at the same offset again
      }
    }
  }
  NameBytes bytes;
  // Unused positions hold 0x80, and each character is stored plus 0x60 modulo 256: 'A' (0x41)
  // becomes 0xA1.
  bytes.fill(0x80);
  for (std::size_t i = 0; i < kNameBytes && i < text.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) + kNameShift);
  }
  return bytes;
}

std::string name756Text(const NameBytes& bytes) {
  std::string text;
  for (std::size_t i = 0; i < kNameBytes; i += 2) {
    const std::uint8_t first = bytes[i];
    const std::uint8_t second = bytes[i + 1];
    // The pair 37 5A and any pair of bytes both below 2 read as two spaces. Other pairs are
    // shifted back by 0x60, so 0x80 padding turns into spaces, which are then trimmed.
    if ((first == 0x37 && second == 0x5A) || (first < 2 && second < 2)) {
      text += "  ";
    } else {
      text += static_cast<char>(static_cast<std::uint8_t>(first - kNameShift));
      text += static_cast<char>(static_cast<std::uint8_t>(second - kNameShift));
    }
  }
  return withoutTrailingSpaces(text);
}

// Only the 435 encoding whose client code has bits 0-1 equal to 2 has an extension: client code 6
// does, 7 does not.
bool hasExtension(int clientCode, int encoding) { return encoding == kEncoding435 && (clientCode & 3) == 2; }

// The low six bits of the client code, less one: client code 0x46 gives block 5.
int extensionBlock(int clientCode) { return (clientCode & 0x3F) - 1; }

std::optional<Block> extensionOf(const Extension& e, const Block& record) {
  const auto inRange = [](int v, int highest) { return v >= 0 && v <= highest; };
  if (!inRange(e.a, 0xFFFF) || !inRange(e.b, 0xFFFF) || !inRange(e.c, 0xFFFF) || e.pin.size() > kPinDigits ||
      !hex::allDecimal(e.pin)) {
    return std::nullopt;
  }
  for (int b : e.bytes) {
    if (!inRange(b, 0xFF)) return std::nullopt;
  }
  Block block{};
  putLittleEndian(std::span(block).subspan(0, 2), static_cast<std::uint64_t>(e.a));
  // Bytes 2-3 hold the complement of a, which readExtension checks: a = 0x1234 is stored as 34 12
  // CB ED.
  putLittleEndian(std::span(block).subspan(2, 2), static_cast<std::uint64_t>(~e.a & 0xFFFF));
  putLittleEndian(std::span(block).subspan(4, 2), static_cast<std::uint64_t>(e.b));
  std::uint32_t pin = 0;
  for (std::size_t i = 0; i < kPinDigits; ++i) {
    // The PIN is right-aligned, with 0xF nibbles in front: with six PIN nibbles, "1234" is stored
    // as FF 12 34.
    const std::size_t missing = kPinDigits - e.pin.size();
    pin = (pin << 4) | (i < missing ? 0xFu : static_cast<std::uint32_t>(e.pin[i - missing] - '0'));
  }
  putBigEndian(std::span(block).subspan(6, 3), pin);
  putLittleEndian(std::span(block).subspan(9, 2), static_cast<std::uint64_t>(e.c));
  for (std::size_t i = 0; i < 4; ++i) block[11 + i] = static_cast<std::uint8_t>(e.bytes[i]);
  // The check byte also covers the record, which ties the extension to the record it was written
  // with. Read against a different record, readExtension rejects it.
  block[15] = static_cast<std::uint8_t>(xorOf(record) ^ xorOf(std::span(block).first(15)));
  return block;
}

std::optional<Extension> readExtension(const Block& block, const Block& record) {
  const auto a = littleEndian(std::span(block).subspan(0, 2));
  const auto complement = littleEndian(std::span(block).subspan(2, 2));
  // Bytes 2-3 must be the complement of bytes 0-1, so an all-zero block fails here.
  if ((a ^ complement) != 0xFFFF) return std::nullopt;
  if (block[15] != static_cast<std::uint8_t>(xorOf(record) ^ xorOf(std::span(block).first(15)))) return std::nullopt;
  Extension e;
  e.a = static_cast<int>(a);
  e.b = static_cast<int>(littleEndian(std::span(block).subspan(4, 2)));
  const auto pin = bigEndian(std::span(block).subspan(6, 3));
  bool leading = true;
  for (int shift = 20; shift >= 0; shift -= 4) {
    const auto nibble = static_cast<unsigned>((pin >> shift) & 15);
    // Leading 0xF nibbles are padding and are skipped. A later nibble above 9 comes out as a
    // letter.
    if (leading && nibble == 0xF) continue;
    leading = false;
    e.pin += nibble <= 9 ? static_cast<char>('0' + nibble) : static_cast<char>('A' + nibble - 10);
  }
  e.c = static_cast<int>(littleEndian(std::span(block).subspan(9, 2)));
  for (std::size_t i = 0; i < 4; ++i) e.bytes[i] = block[11 + i];
  return e;
}

std::optional<RecordRead> readRecord(PortSlot& slot) {
  const auto model = knownClock(slot);
  if (!model) return std::nullopt;
  const auto record = readWithRetries(slot, kRecordBlock, timeoutByOrder(slot));
  if (!record) return std::nullopt;

  const auto card = card_field::decode(fieldOfRecord(*record), {model->readerType, model->model, model->version});
  RecordRead read;
  read.card = card.text;
  // Numeric-layout models with a reader report the 435 encoding, whatever the field decoded as.
  read.encoding = card_field::numericLayoutModel(model->model) && model->readerType > 0 ? kEncoding435 : card.kind;
  // For 735 the extra value is the separate extra digit; for other kinds it is the first decoded
  // extra.
  read.extra = card.kind == kEncoding735 ? card.extraDigit : card.extras[0];
  read.extra2 = card.extras[1];
  read.name = read.encoding == kEncoding756 && !card_field::numericLayoutModel(model->model)
                  ? name756Text(nameOfRecord(*record))
                  : plainNameText(nameOfRecord(*record));
  if (hasExtension(slot.clientCode, read.encoding)) {
    const auto block = readWithRetries(slot, extensionBlock(slot.clientCode), timeoutByOrder(slot));
    const auto extension = block ? readExtension(*block, *record) : std::nullopt;
    // When a record should have an extension, the whole read fails if that block cannot be read or
    // fails its checks.
    if (!extension) return std::nullopt;
    read.extension = *extension;
  }
  return read;
}

bool validRecordArguments(const RecordWrite& w) {
  if (w.encoding != kEncoding756 && w.name.size() > kNameBytes) return false;
  if (explicitEncoding(w.encoding) && !explicitField(w)) return false;
  // Checks the extension fields only. The empty record here just feeds the check byte, which is
  // computed again on writing.
  return extensionOf(w.extension, Block{}).has_value();
}

std::optional<Block> recordBlockOf(PortSlot& slot, const RecordWrite& w) {
  if (!validRecordArguments(w)) return std::nullopt;
  const auto text = encodedField(slot, w);
  if (!text) return std::nullopt;
  card_field::Field field{};
  if (!card_field::fieldOf(*text, field)) return std::nullopt;
  // A 756 name is fitted by name756 rather than refused, while other names over kNameBytes were
  // already refused above.
  const auto name = w.encoding == kEncoding756 ? std::optional(name756(w.name)) : plainName(w.name);
  if (!name) return std::nullopt;
  Block block{};
  std::copy(field.begin(), field.end(), block.begin());
  std::copy(name->begin(), name->end(), block.begin() + 8);
  return block;
}

bool takesExtendedForm(PortSlot& slot) {
  const int order = clock_model::versionOrder(slot, true);
  // Order 3 always takes "CTX", and orders below 2 never do. Order 2 takes it on special-group
  // models from version 1.3, on model 593, or when the clock-mode capability is absent.
  if (order == 3) return true;
  if (order != 2) return false;
  if (card_field::specialGroupModel(slot.model) && slot.version >= kSpecialGroupExtendedFrom) return true;
  if (slot.model == kExtendedFormModel) return true;
  return !slot.capabilities.value(capabilities::kClockMode);
}

bool writeRecord(PortSlot& slot, const RecordWrite& w) {
  if (!knownClock(slot)) return false;
  const auto block = recordBlockOf(slot, w);
  if (!block) return false;
  const int order = clock_model::versionOrder(slot, true);
  bool ok = false;
  if (order == 1) {
    // Order 1 uses the port time-out and always the plain head.
    ok = writeBlock(slot, *block, kRecordBlock, portTimeoutMs());
  } else {
    const char* head = w.extended && takesExtendedForm(slot) ? "CTX" : "CT";
    ok = writeBlock(slot, *block, kRecordBlock, cardTimeoutMs(), head);
  }
  // The extension is written only after the record write succeeds, and its check byte uses that
  // record.
  if (ok && hasExtension(slot.clientCode, w.encoding)) {
    const auto extension = extensionOf(w.extension, *block);
    const int number = extensionBlock(slot.clientCode);
    // ok becomes the result of the extension write. If that write fails, the record stays written.
    ok = extension && validBlock(number) && number != kRecordBlock && writeBlock(slot, *extension, number);
  }
  if (ok) slot.capabilities.learn(kCardCapability, true);
  return ok;
}

bool writeMatching(PortSlot& slot, const RecordWrite& w, bool newCard, bool retry) {
  if (!knownClock(slot)) return false;
  // Writing over an existing card on a clock that takes the extended form needs no matching,
  // because the record goes straight out with "CTX".
  if (!newCard && takesExtendedForm(slot)) {
    RecordWrite extended = w;
    extended.extended = true;
    return writeRecord(slot, extended);
  }
  const auto wanted = recordBlockOf(slot, w);
  if (!wanted) return false;
  const int order = clock_model::versionOrder(slot, true);
  const int tries = retry ? PW_IC_WRITE_MATCH_TRIES : 1;
  for (int t = 0; t < tries; ++t) {
    std::optional<Block> onReader;
    for (int attempt = 0; attempt < kMatchReadAttempts && !onReader; ++attempt) {
      // Each of the four reads waits a quarter of the card time-out, so together they wait about
      // one card time-out.
      onReader = readBlock(slot, kRecordBlock, cardTimeoutMs() / kMatchReadAttempts);
    }
    if (!onReader) return false;
    // A block counts as blank when bytes 0..6 are all zero or every byte is 0xFF.
    const bool blank = std::all_of(onReader->begin(), onReader->begin() + 7, [](std::uint8_t b) { return b == 0; }) ||
                       std::all_of(onReader->begin(), onReader->end(), [](std::uint8_t b) { return b == 0xFF; });
    // Same card means the first 8 bytes, the card field, match the record about to be written.
    const bool sameCard = std::equal(onReader->begin(), onReader->begin() + 8, wanted->begin());
    // A new card must be blank and an existing one must be the same card. Otherwise the next try
    // reads the reader again.
    if ((newCard && blank) || (!newCard && sameCard)) return writeRecord(slot, w);
    // Another card: the clock shows it at order 2 (the PC's beep has no counterpart here).
    if (order == 2) exchange::waitOk(slot, "CH6" + *hex::decimal(kWrongCardState, 2), commandTimeoutMs());
  }
  return false;
}

}  // namespace pellowif::ic_cards
