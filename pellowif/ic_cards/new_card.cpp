/*
 * Validates the caller's consumption-card fields, packs them into six 16-byte blocks, and decodes
 * six read blocks back into fields. checkNewCard walks a fixed table and returns the first failing
 * code; newCardBlocks repeats that check before laying out the text, directory, holder, data, copy
 * and totals blocks, and seals directory, data and totals with an XOR in byte 15. On reading, the
 * exports call checkDirectoryBlock alone so they can trust the data sector number before reading
 * that sector. readNewCardBlocks then repeats the directory check, verifies the other seals and
 * unpacks the fields. Multi-byte values are big-endian, except the three-byte card number, which
 * is little-endian.
 */
#include "pellowif/ic_cards/new_card.h"

#include <algorithm>

#include "pellowif/hex.h"
#include "pellowif/ic_cards/block_bytes.h"
#include "pellowif/pellowif.h"

namespace pellowif::ic_cards {

namespace {

using namespace block_bytes;

constexpr int kSectors = 16;
// 16777215, the largest value three bytes hold.
constexpr long long kCardNumberLimit = 0xFFFFFF;
// Set on every write and masked off with 0x7FFFFF on read.
constexpr std::uint8_t kCardNumberMark = 0x80;  // bit 23 of the card number
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kHexTextDigits = 32;

bool within(long long value, long long highest) { return value >= 0 && value <= highest; }

// Byte 15 is the XOR of bytes 0..14; bytes 01 02 03 followed by zeros give 00.
void seal(Block& block) { block[15] = xorOf(std::span(block).first(15)); }

bool sealed(const Block& block) { return xorOf(std::span(block).first(15)) == block[15]; }

// The hex text without its "FF" and "00" pairs.
std::string hexTextOf(const Block& block) {
  // Every 0xFF and 0x00 byte is dropped, including those in the caller's own text: a written
  // "A100FF" reads back as "A1".
  std::string text;
  for (std::uint8_t b : block) {
    if (b != 0xFF && b != 0x00) text += hex::byte(b);
  }
  return text;
}

}  // namespace

int checkNewCard(const NewCard& c) {
  // n is 0..15, a is 1..15, and the two differ.
  if (c.n < 0 || c.n >= kSectors || c.a <= 0 || c.a >= kSectors || c.n == c.a) return PW_NEWCARD_BAD_SECTORS;
  struct Check {
    bool ok;
    int code;
  };
  const auto card = decimalText(c.cardNumber);
  // Every entry is evaluated as the array is built, so each must be safe on bad input; the
  // card-size entry tests !card first so it never reads an empty optional.
  const Check checks[] = {
      {c.date1.size() == 6 && validDateDigits(c.date1), PW_NEWCARD_BAD_DATE1},
      {c.date2.size() == 6 && validDateDigits(c.date2), PW_NEWCARD_BAD_DATE2},
      {card.has_value(), PW_NEWCARD_CARD_NOT_NUMBER},
      {!card || *card <= kCardNumberLimit, PW_NEWCARD_CARD_TOO_LARGE},
      {c.name.size() <= kNameLength, PW_NEWCARD_NAME_TOO_LONG},
      {c.number6.size() == 6 && hex::allDecimal(c.number6), PW_NEWCARD_BAD_NUMBER6},
      {c.hexText.size() % 2 == 0 && c.hexText.size() <= kHexTextDigits, PW_NEWCARD_HEX_LENGTH},
      {c.hexText.empty() || c.n != 0, PW_NEWCARD_HEX_IN_SECTOR0},
      {within(c.value24, 0xFFFFFF), PW_NEWCARD_VALUE24},
      {within(c.value16a, 0xFFFF), PW_NEWCARD_VALUE16A},
      {within(c.value16b, 0xFFFF), PW_NEWCARD_VALUE16B},
      {within(c.nibble, 15), PW_NEWCARD_NIBBLE},
      {within(c.value16c, 0xFFFF), PW_NEWCARD_VALUE16C},
      {within(c.byteValue, 0xFF), PW_NEWCARD_BYTE},
      {c.dateTime.size() == 10 && validDateDigits(c.dateTime), PW_NEWCARD_BAD_DATETIME},
      {within(c.nibble2, 15), PW_NEWCARD_NIBBLE2},
      {within(c.value20, 0xFFFFF), PW_NEWCARD_VALUE20},
      {within(c.value5, 4), PW_NEWCARD_VALUE5},
      {within(c.nibble3, 15), PW_NEWCARD_NIBBLE3},
      {c.dateHour.size() == 8 && validDateDigits(c.dateHour), PW_NEWCARD_BAD_DATEHOUR},
      {within(c.u, 15) && c.value32 <= 0xFFFFFFFFull, PW_NEWCARD_BAD_VALUE},
  };
  for (const auto& check : checks) {
    // Table order decides the code: a bad date1 together with a long name gives
    // PW_NEWCARD_BAD_DATE1.
    if (!check.ok) return check.code;
  }
  return PW_NEWCARD_OK;
}

std::optional<NewCardBlocks> newCardBlocks(const NewCard& c) {
  // The checks run again, so a direct caller gets nothing for fields that fail them.
  if (checkNewCard(c) != PW_NEWCARD_OK) return std::nullopt;
  NewCardBlocks blocks{};
  auto& [text, directory, holder, data, copy, totals] = blocks;

  // Bytes past the caller's hex stay 0xFF; 32 digits fill all 16 bytes.
  text.fill(0xFF);
  const auto hexBytes = hex::parseBytes(c.hexText);
  if (!hexBytes) return std::nullopt;
  std::copy(hexBytes->begin(), hexBytes->end(), text.begin());

  // Byte 2 repeats byte 0; checkDirectoryBlock answers PW_NEWCARD_READ_SECTORS_DIFFER when they
  // differ.
  directory[0] = static_cast<std::uint8_t>(c.a);
  directory[1] = 0x01;
  directory[2] = static_cast<std::uint8_t>(c.a);
  directory[3] = static_cast<std::uint8_t>(c.byteValue);
  // Date digits are packed two to a byte, six digits into three bytes.
  if (!putBcd(std::span(directory).subspan(4, 3), c.date1) || !putBcd(std::span(directory).subspan(7, 3), c.date2)) {
    return std::nullopt;
  }
  putBigEndian(std::span(directory).subspan(10, 2), static_cast<std::uint64_t>(c.value16a));
  // u fills the high nibble and nibble the low one; both are checked to be 0..15.
  directory[12] = static_cast<std::uint8_t>((c.u << 4) | c.nibble);
  putBigEndian(std::span(directory).subspan(13, 2), static_cast<std::uint64_t>(c.value16b));
  seal(directory);

  const auto card = decimalText(c.cardNumber);
  // The card number takes three bytes, least significant first. The checks passed, so card holds a
  // value. Byte 3 stays 0.
  putLittleEndian(std::span(holder).subspan(0, 3), static_cast<std::uint64_t>(*card));
  holder[2] |= kCardNumberMark;
  if (!putBcd(std::span(holder).subspan(4, 3), c.number6)) return std::nullopt;
  std::string name = c.name;
  // Names are padded with spaces to 8 characters; the reader drops every space, so "A B" reads
  // back as "AB".
  name.resize(kNameLength, ' ');
  std::copy(name.begin(), name.end(), holder.begin() + 8);

  putBigEndian(std::span(data).subspan(0, 3), static_cast<std::uint64_t>(c.value24));
  putBigEndian(std::span(data).subspan(3, 2), static_cast<std::uint64_t>(c.value16c));
  if (!putBcd(std::span(data).subspan(5, 5), c.dateTime)) return std::nullopt;
  // value20 is split: its top 4 bits share byte 10 with nibble2, and its low 16 bits go big-endian
  // into bytes 11..12. 0xABCDE with nibble2 = 3 gives 3A BC DE.
  data[10] = static_cast<std::uint8_t>((c.nibble2 << 4) | (c.value20 >> 16));
  putBigEndian(std::span(data).subspan(11, 2), static_cast<std::uint64_t>(c.value20 & 0xFFFF));
  data[13] = static_cast<std::uint8_t>((c.value5 << 4) | c.nibble3);
  seal(data);
  // copy is a sealed duplicate of data; the reader checks its seal but does not compare it with
  // data.
  copy = data;

  // The eight digits of dateHour fill bytes 0..3, and value32 fills bytes 4..7 big-endian.
  if (!putBcd(std::span(totals).subspan(0, 4), c.dateHour)) return std::nullopt;
  putBigEndian(std::span(totals).subspan(4, 4), c.value32);
  totals[10] = 0xFF;
  seal(totals);
  return blocks;
}

int checkDirectoryBlock(const Block& block) {
  // An all-zero block has a valid seal, so an empty sector is caught first.
  if (std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; })) return PW_NEWCARD_READ_EMPTY;
  if (!sealed(block)) return PW_NEWCARD_BAD_CHECK;
  if (block[2] != block[0]) return PW_NEWCARD_READ_SECTORS_DIFFER;
  // The data sector must be 1..15, the same range checkNewCard allows for a.
  if (block[0] == 0 || block[0] >= kSectors) return PW_NEWCARD_BAD_VALUE;
  return PW_NEWCARD_OK;
}

int readNewCardBlocks(const NewCardBlocks& blocks, NewCardRead& out) {
  const auto& [text, directory, holder, data, copy, totals] = blocks;
  if (const int code = checkDirectoryBlock(directory); code != PW_NEWCARD_OK) return code;
  // Only these three and directory carry a seal; text and holder are taken as read.
  if (!sealed(data) || !sealed(copy) || !sealed(totals)) return PW_NEWCARD_BAD_CHECK;

  const auto date1 = bcdDigits(std::span(directory).subspan(4, 3));
  const auto date2 = bcdDigits(std::span(directory).subspan(7, 3));
  const auto number6 = bcdDigits(std::span(holder).subspan(4, 3));
  const auto dateTime = bcdDigits(std::span(data).subspan(5, 5));
  const auto dateHour = bcdDigits(std::span(totals).subspan(0, 4));
  // Any BCD group that does not decode makes the record PW_NEWCARD_BAD_VALUE.
  if (!date1 || !date2 || !number6 || !dateTime || !dateHour) return PW_NEWCARD_BAD_VALUE;

  out.a = directory[0];
  out.byteValue = directory[3];
  out.date1 = *date1;
  out.date2 = *date2;
  out.value16a = static_cast<long long>(bigEndian(std::span(directory).subspan(10, 2)));
  out.u = directory[12] >> 4;
  out.nibble = directory[12] & 15;
  out.value16b = static_cast<long long>(bigEndian(std::span(directory).subspan(13, 2)));

  // Bit 23, the mark, is cleared.
  const auto card = littleEndian(std::span(holder).subspan(0, 3)) & 0x7FFFFF;
  // At least six digits: a number written by another program may reach 8388607.
  out.cardNumber = std::to_string(card);
  // The number is zero-padded to six digits: 42 becomes "000042".
  if (out.cardNumber.size() < 6) out.cardNumber.insert(0, 6 - out.cardNumber.size(), '0');
  out.number6 = *number6;
  out.name.clear();
  for (std::size_t i = 8; i < 16; ++i) {
    if (holder[i] != ' ') out.name += static_cast<char>(holder[i]);
  }
  out.hexText = hexTextOf(text);

  out.value24 = static_cast<long long>(bigEndian(std::span(data).subspan(0, 3)));
  out.value16c = static_cast<long long>(bigEndian(std::span(data).subspan(3, 2)));
  out.dateTime = *dateTime;
  out.nibble2 = data[10] >> 4;
  // Reverses the split of value20: bytes 3A BC DE give 0xABCDE, and nibble2 is 3.
  out.value20 = static_cast<long long>(((data[10] & 15ull) << 16) | bigEndian(std::span(data).subspan(11, 2)));
  out.value5 = data[13] >> 4;
  out.nibble3 = data[13] & 15;
  out.dateHour = *dateHour;
  out.value32 = bigEndian(std::span(totals).subspan(4, 4));
  return PW_NEWCARD_OK;
}

}  // namespace pellowif::ic_cards
