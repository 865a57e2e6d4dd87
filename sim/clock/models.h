// The clock models: what a model number implies (protocol generation, card
// layout, record frame size) and what a clock of that model says about
// itself when asked who it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velsim::clocks {

struct ClockModel {
  unsigned number = 547;
  // How the reader presents cards: 0 site and card number, 1 and 2 card
  // readers, 3 IC-card readers.
  int reader_type = 1;
  // Firmware version as the clock writes it, e.g. "1.30".
  std::string version = "1.30";
  friend bool operator==(const ClockModel&, const ClockModel&) = default;
};

// The protocol generation of a model: 1, 2 or 3.
int version_order(unsigned model);
// Models 735, 736, 4317 and 4327: order 2 with their own card numbering.
bool in_special_group(unsigned model);
// Models 427, 435 and 437 lay out the card field of their records as numbers.
bool cards_as_numbers(unsigned model);

// The firmware version as a number, 0 when it does not read as one.
double version_number(const ClockModel& model);

// Data bytes of one record in the record stream: 32 (wide records) for model
// 435 at version 2.0 with reader type 1 and for model 547 with reader type 3,
// else 16.
std::size_t stream_record_size(const ClockModel& model);

// A model with the reader type and version its clocks usually have.
ClockModel usual_model(unsigned number);

// The reply to "CK". Order 1: the maker word, three digits of the model, "C"
// (reader type 1) or "D" (reader type 0) and four characters of version, e.g.
// "PELLOW384C1.30"; model 427 answers with the brand word, "-V" and its
// version. Orders 2 and 3: comma-separated maker word, model with its reader
// suffix ("C" type 1, "D" type 0, none type 2, "CI" type 3) and "Ver" +
// version; order 3 adds the firmware date as a fourth field.
std::string identification(const ClockModel& model);

// Whether the clock knows a command at all; commands it does not know it
// answers with "NSPT". Order 1 knows no block, stream or wide reads; order 2
// reads single standard records from version 1.25 and blocks from 1.28; only
// order 3 streams records ("CA9") and hands out records by position ("CA5").
bool knows_command(const ClockModel& model, std::string_view command);

}  // namespace velsim::clocks
