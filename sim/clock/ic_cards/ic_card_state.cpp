/*
 * Builds the card a reader starts with: zero data blocks, plus the same key block at the end of
 * every sector. Also sets the twelve-F access key for each sector, moves a card on and off the
 * reader, and writes the whole IcCardState as one JSON object for the state dump. put_card
 * replaces any card already present, and take_card leaves the optional empty, which the dump
 * writes as null.
 */
#include "sim/clock/ic_cards/ic_card_state.h"

#include "sim/core/bytes.h"
#include "sim/core/json_text.h"

namespace velsim::clocks {

namespace {

// Written unchanged into every sector's last block; clocks that read last byte first show it
// reversed, as in the "CS03" test.
constexpr IcCard::Block kFactoryKeyBlock{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                         0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The separator is added only once out holds more than "[", so an empty list gives "[]".
std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const auto& text : texts) out += (out.size() > 1 ? ", " : "") + json_quoted(text);
  return out + "]";
}

}  // namespace

IcCard IcCard::blank() {
  IcCard card;
  // Sector s gets block 4s+3, that is blocks 3, 7, …, 127; the other blocks keep their
  // value-initialised zeros.
  for (std::size_t s = 0; s < kSectors; ++s) card.blocks[4 * s + 3] = kFactoryKeyBlock;
  return card;
}

std::array<std::string, IcCard::kSectors> IcCardState::default_access_keys() {
  std::array<std::string, IcCard::kSectors> keys;
  keys.fill("FFFFFFFFFFFF");
  return keys;
}

void put_card(IcCardState& state, IcCard card) { state.on_reader = std::move(card); }

void take_card(IcCardState& state) { state.on_reader.reset(); }

// Sector parameters become an object keyed by the sector number as a string. Values are keyed "CU"
// plus the letter, so a stored J of 7 appears as "CUJ": 7. Prices are written as a plain number
// array.
std::string ic_cards_json(const IcCardState& s) {
  std::string card = "null";
  if (s.on_reader) {
    std::vector<std::string> blocks;
    for (const auto& block : s.on_reader->blocks) blocks.push_back(to_hex(block));
    card = "{\"serial\": " + json_quoted(to_hex(s.on_reader->serial)) + ", \"blocks\": " + quoted_list(blocks) + "}";
  }
  std::vector<std::string> keys(s.access_keys.begin(), s.access_keys.end());
  std::string parameters = "{";
  for (const auto& [sector, text] : s.sector_parameters) {
    parameters += (parameters.size() > 1 ? ", " : "") + json_quoted(std::to_string(sector)) + ": " + json_quoted(text);
  }
  parameters += "}";
  std::string prices = "[";
  for (unsigned p : s.prices) prices += (prices.size() > 1 ? ", " : "") + std::to_string(p);
  prices += "]";
  std::string values = "{";
  for (const auto& [letter, value] : s.values) {
    values += (values.size() > 1 ? ", " : "") + json_quoted(std::string("CU") + letter) + ": " + std::to_string(value);
  }
  values += "}";
  return "{\"card_on_reader\": " + card + ", \"record_block\": " + std::to_string(s.record_block) +
         ", \"access_keys\": " + quoted_list(keys) + ", \"sector_parameters\": " + parameters +
         ", \"reader_config\": " + json_quoted(s.reader_config) +
         ", \"group_station\": " + std::to_string(s.group_station) + ", \"zone_money\": " + json_quoted(s.zone_money) +
         ", \"prices\": " + prices + ", \"values\": " + values +
         ", \"money_additions\": " + std::to_string(s.money_additions) +
         ", \"last_money_text\": " + json_quoted(s.last_money_text) + "}";
}

}  // namespace velsim::clocks
