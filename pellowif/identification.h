// Which clock answers: the model table (model number to protocol
// generation, the "version order") and the identification string the
// clock sends for "CK".
#pragma once

#include <string>
#include <string_view>

namespace pellowif::identification {

// The words that open the identification string: the maker word, and the
// second brand word of older clocks.
inline constexpr std::string_view kMakerWord = "PELLOW";
inline constexpr std::string_view kBrandWord = "KORVEL";

// Version order of a model: 1, 2 or 3.
int versionOrder(int model);

struct Identity {
  bool ok = false;
  int order = 0;
  int model = 0;
  int readerType = 0;
  double version = 0;
};

Identity parse(std::string_view text);

// Record frame size of the record stream: 64 code bytes for the wide
// records of model 435 at 2.0 with reader type 1 and model 547 with reader
// type 3; else 32.
int recordFrameSize(int model, double version, int readerType, bool identifiedFromClock);

// The display name of GetClockTypeStr; "" when the string gives none.
std::string typeName(std::string_view text);

}  // namespace pellowif::identification
