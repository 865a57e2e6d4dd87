/*
 * Answers questions about a clock model from its number, reader type and version. Fixed constant
 * lists place each number in a protocol order, a special group or a card layout, and any number on
 * no order list falls to order 2. The order, together with the parsed version, then decides how
 * the clock identifies itself to "CK" and which commands it knows. Every lookup is a linear search
 * of a short list.
 */
#include "sim/clock/models.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

constexpr std::array kOrderOne{384u, 274u, 427u, 268u, 264u, 372u, 756u};
constexpr std::array kOrderThree{435u, 437u, 547u, 563u, 564u, 567u, 472u};
constexpr std::array kSpecialGroup{735u, 736u, 4317u, 4327u};
constexpr std::array kNumberCards{427u, 435u, 437u};

template <typename List>
bool listed(const List& list, unsigned model) {
  return std::find(list.begin(), list.end(), model) != list.end();
}

// Only reader types 0, 1 and 3 carry a suffix; type 2 and any other value give an empty one, so
// the model number is followed directly by ",Ver".
std::string reader_suffix(int reader_type) {
  switch (reader_type) {
    case 0:
      return "D";
    case 1:
      return "C";
    case 3:
      return "CI";
    default:
      return "";
  }
}

constexpr std::string_view kFirmwareDate = "2012-06-18";

}  // namespace

int version_order(unsigned model) {
  if (listed(kOrderOne, model)) return 1;
  if (listed(kOrderThree, model)) return 3;
  return 2;
}

bool in_special_group(unsigned model) { return listed(kSpecialGroup, model); }

bool cards_as_numbers(unsigned model) { return listed(kNumberCards, model); }

// strtod reads the leading number, so "1.30" gives 1.3, and a text with no leading number gives 0,
// which fails every version test in knows_command.
double version_number(const ClockModel& model) { return std::strtod(model.version.c_str(), nullptr); }

std::size_t stream_record_size(const ClockModel& model) {
  // Example: model 435 with version "2.0" and reader type 1 is wide, but the same model with
  // version "2.00" is not, since the text is compared exactly.
  const bool wide = (model.number == 435 && model.version == "2.0" && model.reader_type == 1) ||
                    (model.number == 547 && model.reader_type == 3);
  return wide ? 32 : 16;
}

ClockModel usual_model(unsigned number) {
  switch (version_order(number)) {
    case 1:
      return {number, 1, "1.30"};
    case 3:
      return {number, 1, "2.10"};
    default:
      return {number, 1, "1.30"};
  }
}

std::string identification(const ClockModel& model) {
  const auto order = version_order(model.number);
  if (order == 1) {
    if (model.number == 427) return std::string(wire::kBrandWord) + "-V" + model.version;
    std::string version = model.version;
    // Pads with '0' or cuts to exactly four characters: "1.3" becomes "1.30" and "1.305" becomes
    // "1.30".
    version.resize(4, '0');
    // number % 1000 keeps the last three digits of the model number.
    return std::string(wire::kMakerWord) + std::to_string(model.number % 1000) + (model.reader_type == 0 ? "D" : "C") +
           version;
  }
  std::string text = std::string(wire::kMakerWord) + "," + std::to_string(model.number) +
                     reader_suffix(model.reader_type) + ",Ver" + model.version;
  if (order == 3) text += "," + std::string(kFirmwareDate);
  return text;
}

bool knows_command(const ClockModel& model, std::string_view command) {
  const auto order = version_order(model.number);
  const auto version = version_number(model);
  if (command == "CA9" || command == "CA5") return order == 3;
  // Order 2 needs the parsed version: "1.27" gives 1.27, below 1.28, so "CA2" is unknown, while
  // "1.30" knows it.
  if (command == "CA2" || command == "CA3") return order == 3 || (order == 2 && version >= 1.28);
  if (command == "CA1") return order == 3 || (order == 2 && version >= 1.25);
  if (command == "CJW") return model.number == 547 || model.number == 564;
  if (command == "CI7" || command == "CNGA" || command == "EU") return order >= 2;
  // Commands not named above are known to every model.
  return true;
}

}  // namespace velsim::clocks
