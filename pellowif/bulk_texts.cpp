/*
 * Reads stored records from a called clock and turns them into text. readBlock fetches one CA2
 * block: a count byte, that many records of `size` bytes, and a sum byte. blockText then formats
 * each record with recordLine. readStringRecords asks for a CA5 range of hex text, and
 * checkStringRecords checks its trailing XOR pair. Results are PW_BATCH_* or PW_STRINGS_* codes,
 * and the text is filled only on success.
 */
#include "pellowif/bulk_texts.h"

#include <optional>

#include "pellowif/block_frame.h"
#include "pellowif/card_field.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/pellowif.h"
#include "pellowif/wire.h"

namespace pellowif::bulk_texts {

namespace {

constexpr std::size_t kLongestText = PW_REPLY_BUFFER - 1;

// Hex pairs run from index `from` down to `to`, highest first, so bytes 8..13 of 01 02 03 04 05 06
// give "060504030201".
std::string hexRun(std::span<const std::uint8_t> record, int from, int to) {
  std::string text;
  for (int i = from; i >= to; --i) text += hex::byte(record[static_cast<std::size_t>(i)]);
  return text;
}

}  // namespace

std::string recordLine(std::span<const std::uint8_t> record) {
  return card_field::recordCodec(record.first<16>()) + "\t" + hexRun(record, 13, 8) + "\t" + hex::byte(record[14]) +
         "\t" + hex::byte(record[15]);
}

// Only the first 16 bytes of each `size`-byte record are shown; any bytes past them are skipped.
std::string blockText(std::span<const std::uint8_t> data, int n, int size) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ',';
    text += recordLine(data.subspan(static_cast<std::size_t>(i) * static_cast<std::size_t>(size), 16));
  }
  return text;
}

BlockRead readBlock(PortSlot& slot, bool sendOver, int size) {
  BlockRead read;
  // Sizes from 16 to 255 ensure each record has the 16 bytes that recordLine reads.
  if (size < 16 || size > 255) {
    read.result = PW_BATCH_BAD_SIZE;
    return read;
  }
  read.result = PW_BATCH_WRITE_FAILED;
  // OVER goes out raw, before CA2, and acknowledges the block that the previous call took.
  if (sendOver && !line_io::writeRaw(slot, std::string_view("OVER"))) return read;
  if (!line_io::writeText(slot, "CA2")) return read;
  const auto countByte = line_io::readExactly(slot, 1, wire::kCommandTimeoutMs);
  if (!countByte) return read;
  read.count = (*countByte)[0];
  read.result = PW_BATCH_OK;
  // An empty block counts as success with no text.
  if (read.count == 0) return read;
  const std::size_t dataSize = static_cast<std::size_t>(read.count) * static_cast<std::size_t>(size);
  const auto rest = line_io::readExactly(slot, dataSize + 1, lib().settings.portTimeoutMs);
  if (!rest) {
    read.result = PW_BATCH_SHORT;
    return read;
  }
  const std::span<const std::uint8_t> data(rest->data(), dataSize);
  // The check byte is the 8-bit sum of the count byte and all the data. For a count of 1 with 16
  // data bytes summing to 0x1F0, it is 1 + 0xF0 = 0xF1.
  if (static_cast<std::uint8_t>((*countByte)[0] + block_frame::sumOf(data)) != rest->back()) {
    read.result = PW_BATCH_BAD_SUM;
    return read;
  }
  // Not acknowledged: the next call's "OVER" does that once the text was taken.
  std::string text = blockText(data, read.count, size);
  if (text.size() > kLongestText) {
    read.result = PW_BATCH_TOO_LONG;
    return read;
  }
  read.text = std::move(text);
  return read;
}

StringRecords checkStringRecords(std::string_view received) {
  StringRecords records;
  // An odd length cannot be made of hex pairs.
  if (received.size() < 2 || received.size() % 2 != 0) {
    records.result = PW_STRINGS_BAD_CHECK;
    return records;
  }
  const std::string_view body = received.substr(0, received.size() - 2);
  const auto check = hex::parseByte(received.substr(received.size() - 2));
  if (!check) {
    records.result = PW_STRINGS_NOT_HEX;
    return records;
  }
  std::uint8_t x = 0;
  // The XOR runs over the ASCII characters of the body, not over decoded bytes.
  for (char c : body) x ^= static_cast<std::uint8_t>(c);
  if (x != *check) {
    records.result = PW_STRINGS_BAD_CHECK;
    return records;
  }
  // The body must decode as hex only after the check passes, so a bad check is reported ahead of a
  // bad digit.
  if (!hex::parseBytes(body)) {
    records.result = PW_STRINGS_NOT_HEX;
    return records;
  }
  records.result = PW_STRINGS_OK;
  records.text = std::string(body);
  return records;
}

StringRecords readStringRecords(PortSlot& slot, int start, int count) {
  StringRecords records;
  const auto startDigits = hex::upper(start, 4);
  const auto countDigits = hex::upper(count, 4);
  if (!startDigits || !countDigits) {
    records.result = PW_STRINGS_WRITE_FAILED;
    return records;
  }
  // A start or count that does not fit four hex digits is reported as a write failure before the
  // count limit is checked.
  if (count > kMostStringRecords) {
    records.result = PW_STRINGS_TOO_MANY;
    return records;
  }
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
  if (!line_io::writeText(slot, "CA5" + *startDigits + *countDigits)) {
    records.result = PW_STRINGS_WRITE_FAILED;
    return records;
  }
  // Each record is 64 digits, plus two check digits, so 64 records make 4098 characters.
  const std::size_t size = static_cast<std::size_t>(count) * kStringRecordDigits + 2;
  const auto received = line_io::readExactly(slot, size, lib().settings.portTimeoutMs);
  if (!received) {
    records.result = PW_STRINGS_READ_FAILED;
    return records;
  }
  return checkStringRecords(std::string_view(reinterpret_cast<const char*>(received->data()), received->size()));
}

}  // namespace pellowif::bulk_texts
