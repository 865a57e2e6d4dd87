/*
 * Reads one record with command 0xD9 and turns it into result text. readByRequest sends two
 * request bytes and picks the reply rule and read area by kind; for the older layout it first
 * fetches the panel's clock with the table's req_time command, because that layout has no year.
 * readSingle sends no data and acknowledges only a reply it could decode. In both, a nothing-left
 * status ends the read with its hex code as the result.
 */
#include "acpanel/commands/record_commands.h"

#include <array>

#include "acpanel/commands/command_table.h"
#include "acpanel/commands/record_decoders.h"
#include "acpanel/commands/result_text.h"
#include "acpanel/wire.h"

namespace acpanel::records {

namespace {

// A transaction record, on a newer panel also an event record, or nothing
// left: each has its length, so the read ends with the frame.
frames::ReplyRule recordRule(ByRequest kind) {
  const auto transaction = frames::ReplyRule::query(kTransaction, kTransactionLength, true);
  // The newer kinds also accept an event record; the older kind accepts only transactions.
  return kind == ByRequest::Older ? transaction : transaction.orAlso(kEvent, kEventLength);
}

constexpr std::size_t areaOf(ByRequest kind) {
  switch (kind) {
    case ByRequest::Decoded: return 17;
    case ByRequest::Hex: return 20;
    case ByRequest::Older: return 15;
  }
  // Only reached for a value outside the three kinds.
  return wire::kDefaultArea;
}

// The text of a record reply of the right status and length; nothing
// otherwise.
std::optional<std::string> recordText(ByRequest kind, std::uint8_t status, std::span<const std::uint8_t> data,
                                      const std::array<std::uint8_t, 7>& clock) {
  switch (kind) {
    case ByRequest::Decoded: return record(status, data);
    case ByRequest::Hex:
      if ((status == kTransaction && data.size() == kTransactionLength) ||
          (status == kEvent && data.size() == kEventLength)) {
        return text::hex(status) + text::hex(data);
      }
      return std::nullopt;
    case ByRequest::Older:
      if (status != kTransaction) return std::nullopt;
      return olderTransaction(data, clock[0], clock[1]);
  }
  return std::nullopt;
}

}  // namespace

int readByRequest(commands::PanelLine& line, ByRequest kind, const char* byte1, const char* byte2,
                  std::string& result) {
  result.clear();
  if (byte1 == nullptr || byte2 == nullptr) return 'V';
  std::array<std::uint8_t, 7> clock{};
  if (kind == ByRequest::Older) {
    std::string clockText;
    // The clock is read first; if that fails its code is returned and no record is requested.
    const int code = commands::run(line, commands::commandRow("req_time"), {}, clockText);
    if (code != 'S') return code;
    // "ED", then the seven clock bytes as hex: year first, month second.
    clock[0] = static_cast<std::uint8_t>(std::stoi(clockText.substr(2, 2), nullptr, 16));
    clock[1] = static_cast<std::uint8_t>(std::stoi(clockText.substr(4, 2), nullptr, 16));
  }
  // An empty argument sends a zero byte, since its first character is the terminator.
  const std::array<std::uint8_t, 2> request{static_cast<std::uint8_t>(byte1[0]),
                                            static_cast<std::uint8_t>(byte2[0])};
  const Exchanged exchanged =
      line.exchange(kRecordCommand, request, recordRule(kind), ReplyWait{wire::kFirstByteMs, areaOf(kind)});
  if (exchanged.code() != 'S') return exchanged.code();
  const std::uint8_t status = exchanged.checked.status;
  if (status == wire::kNothingLeft && exchanged.checked.data.empty()) {
    result = text::hex(status);
    return 'S';
  }
  const std::optional<std::string> decoded = recordText(kind, status, exchanged.checked.data, clock);
  // A reply of the wrong status or length, or one whose record does not decode, is 'W'.
  if (!decoded) return 'W';
  result = *decoded;
  return 'S';
}

int readSingle(commands::PanelLine& line, Single kind, std::string& result) {
  result.clear();
  const frames::ReplyRule rule = frames::ReplyRule::query(kRecordCommand, kSingleRecordLength, true);
  const Exchanged exchanged = line.exchange(kRecordCommand, {}, rule, ReplyWait{wire::kFirstByteMs, 20});
  if (exchanged.code() != 'S') return exchanged.code();
  // Nothing left is a success but is not acknowledged.
  if (exchanged.checked.status == wire::kNothingLeft) {
    result = text::hex(wire::kNothingLeft);
    return 'S';
  }
  // The mark follows the kind: Read appends the direction digit, Remove the 'A' for bit 7.
  const std::optional<std::string> decoded = singleRecord(
      exchanged.checked.data, kind == Single::Read ? SingleRecordMark::Direction : SingleRecordMark::Removed);
  if (!decoded) return 'W';
  line.acknowledge(true);
  result = *decoded;
  return 'S';
}

}  // namespace acpanel::records
