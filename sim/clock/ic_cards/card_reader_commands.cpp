// The card reader's commands. Blocks travel as 32 hex digits; from version
// order 2 on a block read answers the bytes last first. Every card command
// answers "ERROR" while no card is on the reader.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sim/clock/addressing.h"
#include "sim/clock/ic_cards/ic_card_handlers.h"
#include "sim/clock/record_texts.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::ic_card_handlers {

namespace {

constexpr std::size_t kBlockDigits = 32;
constexpr std::size_t kAccessKeyDigits = 12;
// What follows the ID of a money addition: amount (6), text (8), flag (2), kind (2).
constexpr std::size_t kMoneyAdditionLength = 18;
constexpr unsigned kHighestMoneyKind = 4;
constexpr std::size_t kParameterLength = 6;  // 4 hex digits and 2 characters

std::optional<IcCard::Block> block_of(std::string_view digits) {
  if (digits.size() != kBlockDigits) return std::nullopt;
  IcCard::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) {
    const auto b = hex_value(digits.substr(2 * i, 2));
    if (!b) return std::nullopt;
    block[i] = static_cast<std::uint8_t>(*b);
  }
  return block;
}

// The block a command names after its data: none means the record block.
std::optional<unsigned> block_number(const ClockState& state, std::string_view digits) {
  if (digits.empty()) return state.ic_cards.record_block;
  const auto number = digits.size() == 2 ? hex_value(digits) : std::nullopt;
  if (!number || *number >= IcCard::kBlocks) return std::nullopt;
  return number;
}

void answer_block(CommandCall& call, IcCard::Block block) {
  if (version_order(call.state.model.number) >= 2) std::reverse(block.begin(), block.end());
  call.reply.text(hex_text(block));
}

unsigned key_block_of(unsigned block) { return block | 3; }

bool is_state_read(const ClockState& state) { return version_order(state.model.number) >= 2; }

// "ES" + ID twice on a consumption terminal: card present (2 hex), money
// additions (4 hex), the first 6 characters of the last addition's text,
// then the money sum in hex.
void answer_state(CommandCall& call) {
  const auto& ic = call.state.ic_cards;
  std::string marker = ic.last_money_text.substr(0, 6);
  marker.resize(6, '0');
  char head[16];
  std::snprintf(head, sizeof head, "%02X%04X", ic.on_reader ? 1u : 0u, ic.money_additions & 0xFFFFu);
  char sum[16];
  std::snprintf(sum, sizeof sum, "%X", static_cast<unsigned>(call.state.money_sum));
  call.reply.text(std::string(head) + marker + sum);
}

void add_money(CommandCall& call) {
  const auto args = call.args;
  const auto amount = hex_value(args.substr(0, 6));
  const auto flag = hex_value(args.substr(14, 2));
  const auto kind = hex_value(args.substr(16, 2));
  if (!amount || !flag || !kind || *flag > 1 || *kind > kHighestMoneyKind) return call.reply.text(wire::kError);
  call.state.money_sum += *amount;
  call.state.ic_cards.money_additions += 1;
  call.state.ic_cards.last_money_text = std::string(args.substr(6, 8));
  call.reply.text(wire::kOk);
}

bool all_hex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool same_key(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(x) == std::toupper(y); });
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void read_block(CommandCall& call) {
  auto& card = call.state.ic_cards.on_reader;
  const auto number = block_number(call.state, call.args);
  if (!card || !number) return call.reply.text(wire::kError);
  answer_block(call, card->blocks[*number]);
}

void write_block(CommandCall& call) {
  auto& card = call.state.ic_cards.on_reader;
  const auto data = call.args.size() >= kBlockDigits ? block_of(call.args.substr(0, kBlockDigits)) : std::nullopt;
  const auto number = data ? block_number(call.state, call.args.substr(kBlockDigits)) : std::nullopt;
  if (!card || !number) return call.reply.text(wire::kError);
  card->blocks[*number] = *data;
  call.reply.text(wire::kOk);
}

void write_record_extended(CommandCall& call) {
  auto& card = call.state.ic_cards.on_reader;
  const auto data = block_of(call.args);
  if (!card || !data) return call.reply.text(wire::kError);
  card->blocks[call.state.ic_cards.record_block] = *data;
  call.reply.text(wire::kOk);
}

void read_serial(CommandCall& call) {
  const auto& card = call.state.ic_cards.on_reader;
  if (!card || !call.args.empty()) return call.reply.text(wire::kError);
  call.reply.text(hex_text(card->serial));
}

bool fits_state_read(std::string_view rest) { return rest.empty(); }

bool fits_money_addition(std::string_view rest) { return rest.size() == kMoneyAdditionLength; }

// Order 1: the key block of the record block's sector. Later clocks: the
// consumption state (the ID form; bare, it reaches the called clock).
void read_key_or_state(CommandCall& call) {
  if (!call.args.empty()) return call.reply.text(wire::kError);
  if (is_state_read(call.state)) return answer_state(call);
  const auto& card = call.state.ic_cards.on_reader;
  if (!card) return call.reply.text(wire::kError);
  call.reply.text(hex_text(card->blocks[key_block_of(call.state.ic_cards.record_block)]));
}

void write_key_or_add_money(CommandCall& call) {
  if (call.args.size() == kMoneyAdditionLength) return add_money(call);
  auto& card = call.state.ic_cards.on_reader;
  const auto data = block_of(call.args);
  if (is_state_read(call.state) || !card || !data) return call.reply.text(wire::kError);
  card->blocks[key_block_of(call.state.ic_cards.record_block)] = *data;
  call.reply.text(wire::kOk);
}

// "CNCJ" + sector in decimal + old key + new key (12 hex digits each).
void change_access_key(CommandCall& call) {
  const auto args = call.args;
  if (args.size() <= 2 * kAccessKeyDigits) return call.reply.text(wire::kError);
  const std::size_t sector_digits = args.size() - 2 * kAccessKeyDigits;
  const auto sector = sector_digits <= 2 ? decimal_value(args.substr(0, sector_digits)) : std::nullopt;
  const auto old_key = args.substr(sector_digits, kAccessKeyDigits);
  const auto new_key = args.substr(sector_digits + kAccessKeyDigits);
  if (!sector || *sector >= IcCard::kSectors || !all_hex(old_key) || !all_hex(new_key)) {
    return call.reply.text(wire::kError);
  }
  auto& key = call.state.ic_cards.access_keys[*sector];
  if (!same_key(key, old_key)) return call.reply.text(wire::kError);
  key = upper(new_key);
  call.reply.text(wire::kOk);
}

// "CNCK" by shape: bare, the reader configuration; 4 hex digits and 2
// characters, a new configuration; a sector number (1-2 digits), that
// sector's parameter; a sector number, 4 hex digits and 2 characters, a
// new parameter.
void sector_parameter(CommandCall& call) {
  auto& ic = call.state.ic_cards;
  const auto args = call.args;
  if (args.empty()) return call.reply.text(ic.reader_config);
  if (args.size() <= 2) {
    const auto sector = decimal_value(args);
    if (!sector || *sector >= IcCard::kSectors) return call.reply.text(wire::kError);
    const auto found = ic.sector_parameters.find(static_cast<unsigned>(*sector));
    return call.reply.text(found != ic.sector_parameters.end() ? found->second : std::string("000200"));
  }
  if (args.size() < kParameterLength || args.size() > kParameterLength + 2) return call.reply.text(wire::kError);
  const std::size_t sector_digits = args.size() - kParameterLength;
  const auto value = args.substr(sector_digits);
  if (!hex_value(value.substr(0, 4))) return call.reply.text(wire::kError);
  if (sector_digits == 0) {
    ic.reader_config = std::string(value);
    return call.reply.text(wire::kOk);
  }
  const auto sector = decimal_value(args.substr(0, sector_digits));
  if (!sector || *sector >= IcCard::kSectors) return call.reply.text(wire::kError);
  ic.sector_parameters[static_cast<unsigned>(*sector)] = std::string(value);
  call.reply.text(wire::kOk);
}

}  // namespace velsim::clocks::ic_card_handlers
