/*
 * Parses the text replies of the one-record queries into a Record, choosing the form by the
 * reply's length and by a comma at index 16. Also builds the card codec that turns a 16-character
 * card text into the text callers see. ask and askStandard return the raw reply. The caller then
 * passes it, with codecOf of the same slot, to parseRecord, parseStandard or recordText.
 */
#include "pellowif/single_records.h"

#include "pellowif/card_field.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/wire.h"

namespace pellowif::single_records {

namespace {

constexpr std::string_view kOver = "OVER";

// Returns -1 for a character that is not a hex digit, so callers can tell it apart from 0.
int hexDigit(char c) {
  const auto value = hex::parseNumber(std::string_view(&c, 1));
  return value ? static_cast<int>(*value) : -1;
}

// State character and code: the state byte where both are hex digits.
void takeState(Record& record, char flag, std::optional<char> code) {
  // For example, 'A' and '3' give state 0xA3 = 163 and code 3. A non-hex state character leaves
  // state at 0. A non-hex code sets code to 0 and also leaves state at 0.
  record.flag = static_cast<unsigned char>(flag);
  const int high = hexDigit(flag);
  const int low = code ? hexDigit(*code) : 0;
  if (code) record.code = low < 0 ? 0 : low;
  if (high >= 0 && low >= 0) record.state = high * 16 + low;
}

std::string translated(const std::string& card, const CardCodec& codec) {
  // Only 16-character cards go through the codec, and only when one is set. Any other card is kept
  // as received.
  return card.size() == 16 && codec ? codec(card) : card;
}

// "yyyyMMddhhnnss" + state character + code + "," + card.
Record fullForm(std::string_view reply, const CardCodec& codec) {
  Record record;
  // Needs at least 17 characters: 14 of date, the state and code at 14 and 15, and the comma at
  // 16.
  record.dateTime = std::string(reply.substr(0, 14));
  takeState(record, reply[14], reply[15]);
  record.card = translated(std::string(reply.substr(17)), codec);
  return record;
}

// "OVER": the clock has no record left.
Record noRecord() {
  Record record;
  record.over = true;
  record.card = kOver;
  return record;
}

}  // namespace

Record parseRecord(std::string_view reply, const CardCodec& codec) {
  if (reply == kOver) return noRecord();
  Record record;
  if (reply.size() > 17 && reply[16] == ',') return fullForm(reply, {});
  // Replies of 28 to 30 characters hold 10 date characters and then the card, with no state and no
  // translation. This check must come before the shorter state form below.
  if (reply.size() >= 28 && reply.size() <= 30) {
    record.dateTime = "20" + std::string(reply.substr(0, 10));
    record.card = std::string(reply.substr(10));
    return record;
  }
  if (reply.size() > 12) {
    record.dateTime = "20" + std::string(reply.substr(0, 10));
    takeState(record, reply[10], std::nullopt);
    record.card = translated(std::string(reply.substr(11)), codec);
  }
  return record;
}

Record parseStandard(std::string_view reply, const CardCodec& codec) {
  if (reply == kOver) return noRecord();
  return reply.size() < 17 ? Record{} : fullForm(reply, codec);
}

std::string recordText(std::string_view reply, const CardCodec& codec) {
  if (reply.size() != 27) return std::string(reply);
  return std::string(reply.substr(0, 11)) + translated(std::string(reply.substr(11)), codec);
}

CardCodec codecOf(const PortSlot& slot) {
  // An empty codec makes translated() keep every card as received.
  if (!lib().settings.autoTranslate) return {};
  const card_field::Clock clock{slot.readerType, slot.model, slot.version};
  // The clock values are captured by copy, so the codec does not depend on the slot later.
  return [clock](const std::string& text) {
    card_field::Field field{};
    if (!card_field::fieldOf(text, field)) return text;
    return card_field::decode(field, clock).text;
  };
}

std::optional<std::string> ask(PortSlot& slot, bool again) {
  return exchange::dataQuery(slot, again ? "CA" : "CB", wire::kCommandTimeoutMs);
}

std::optional<std::string> askStandard(PortSlot& slot) {
  return exchange::dataQuery(slot, "CA1", wire::kCommandTimeoutMs);
}

}  // namespace pellowif::single_records
