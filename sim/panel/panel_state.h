// Everything a panel keeps: its clock, settings, cards, time zones,
// holidays, keys, memory, display and records. The bytes the host sent are
// stored as they came; fields are decoded where they mean something.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"
#include "sim/panel/records.h"

namespace velsim::panels {

struct StoredCard {
  std::array<std::uint8_t, 2> pin{0xFF, 0xFF};
  std::uint8_t card_class = 0;
  friend bool operator==(const StoredCard&, const StoredCard&) = default;
};

// Site and card number as one key.
using CardKey = std::uint32_t;
inline CardKey card_key(std::uint8_t site, std::uint16_t card) { return static_cast<CardKey>(site) << 16 | card; }

// One bitmap transfer of 0xCC, 0xAE or 0xAB frames: the 16 bitmap bytes of
// every frame in the order taken, with its counter (or block number); the
// frame whose counter is 0xFF closes it.
struct BitmapTransfer {
  std::uint8_t command = 0;
  std::vector<Bytes> frames;
  Bytes counters;
  std::optional<std::uint8_t> value;  // the caller's value of 0xAE and 0xAB frames
  bool closed = false;
};

// Where the host's acknowledgement (FB FB / FA FA) applies.
enum class AwaitedAck { None, Record, Holiday, Mode };

struct PanelState {
  Generation generation = Generation::Newer;
  unsigned address = 1;

  TerminalClock clock;
  std::uint8_t version = 0x21;
  std::uint8_t mode = 0x20;   // bit 5: "P"
  std::uint8_t poll_state = 0x00;

  // Settings as received: command byte -> data bytes.
  std::map<std::uint8_t, Bytes> settings;
  // Decoded where they mean something.
  std::uint16_t card_capacity = 2000;
  std::uint16_t transaction_capacity = 4000;
  std::uint8_t door_relay_time = 5;
  std::array<std::uint8_t, 2> door_open_time{10, 0};
  std::uint8_t adjust = 0;
  std::vector<bool> interface_flags;  // 0xB6
  std::vector<bool> buzzer_flags;     // 0xB5
  std::vector<bool> alarm_flags;      // 0xC6
  unsigned resets = 0;                // 0xEB, 0xC8, 0xEC, 0xBD taken
  std::optional<std::uint8_t> reset_mode;

  std::map<CardKey, StoredCard> cards;
  std::map<CardKey, std::array<std::uint8_t, 3>> expiry;  // BCD year, month, day

  std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> time_zones;     // (zone, day) -> 16 period bytes
  std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> special_zones;  // (mode, day) -> 8 period bytes

  // Holidays as received (BCD month/day on an older panel, packed on a newer one).
  std::vector<std::array<std::uint8_t, 2>> holidays;
  std::size_t holiday_pointer = 0;

  std::map<std::uint8_t, std::array<std::uint8_t, 6>> keys;
  std::vector<Bytes> alarm_pins;  // one or two 2-byte PINs
  std::optional<std::uint8_t> alarm_pin_flag;

  std::array<std::uint8_t, 256> memory{};        // 0xB3
  std::map<std::uint16_t, std::uint8_t> ram;     // 0xC2, sparse: 0 where unset

  std::array<std::string, 2> display_lines{std::string(20, ' '), std::string(20, ' ')};
  std::optional<BitmapTransfer> open_transfer;
  std::vector<BitmapTransfer> transfers;  // ended ones (closed, or cut off by another command), oldest first
  std::map<std::uint8_t, Bytes> drawn_blocks;  // 0xAB: block number -> its 16 bitmap bytes

  // Transactions and events in the order they happened; 0 is the oldest still stored.
  std::vector<Record> records;
  std::size_t read_pointer = 0;  // next record the single read (0xD9 without data) looks at
  // When set, sent as the second value of the unread counts (0xD8) in place
  // of the events stored, which never shows more than 9999.
  std::optional<std::uint16_t> unread_counts_second;

  AwaitedAck awaited = AwaitedAck::None;
  std::size_t awaited_record = 0;
};

}  // namespace velsim::panels
