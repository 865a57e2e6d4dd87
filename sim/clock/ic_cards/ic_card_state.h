// The IC card on the clock's reader (blocks, serial number, keys) and the
// consumption terminal's prices, limits and values.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velsim::clocks {

// A card of 32 sectors of four 16-byte blocks; block 4s + 3 of sector s
// holds its keys and access bits.
struct IcCard {
  static constexpr std::size_t kBlocks = 128;
  static constexpr std::size_t kSectors = kBlocks / 4;
  using Block = std::array<std::uint8_t, 16>;

  std::array<Block, kBlocks> blocks{};
  std::vector<std::uint8_t> serial{0x5A, 0x17, 0xC3, 0x08};

  // A card as it leaves the factory: data blocks zero, key blocks with the
  // default keys and access bits.
  static IcCard blank();
};

struct IcCardState {
  // The card held to the reader; nothing when the reader is empty (card
  // commands then answer "ERROR").
  std::optional<IcCard> on_reader = IcCard::blank();
  // The block the card record commands ("CS", "CT", "CTX" without a block
  // number, and "ES"/"ET" at order 1 through its sector's key block) use.
  unsigned record_block = 1;
  // The reader's access key per sector ("CNCJ"), 12 hex digits.
  std::array<std::string, IcCard::kSectors> access_keys = default_access_keys();
  // Sector parameters ("CNCK" + sector): 4 hex digits and 2 characters.
  std::map<unsigned, std::string> sector_parameters;
  // The configuration value of the bare "CNCK": 4 hex digits and 2 characters.
  std::string reader_config = "000000";
  // The group station byte ("CIA").
  unsigned group_station = 0;
  // The fixed money of the zone ("CIU"), as the host wrote it.
  std::string zone_money = "0";
  // Prices 0..15 ("CU" + hex digit).
  std::array<unsigned, 16> prices{};
  // Values stored under "CU" + a letter G..Z (limits, rates, parameters).
  std::map<char, unsigned long long> values;
  // Real-time money additions ("ET" + ID twice): how many, and the last text.
  unsigned money_additions = 0;
  std::string last_money_text;

  static std::array<std::string, IcCard::kSectors> default_access_keys();
};

// Puts a card on the reader, or takes it off.
void put_card(IcCardState& state, IcCard card = IcCard::blank());
void take_card(IcCardState& state);

// The state as a JSON object for the state dump.
std::string ic_cards_json(const IcCardState& state);

}  // namespace velsim::clocks
