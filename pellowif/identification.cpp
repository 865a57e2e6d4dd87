/*
 * Turns a clock's identification reply into an Identity and answers model questions. The text is
 * split at commas. One field is the maker-word or brand-word form, with version order 1. Three or
 * four fields give order 2 or 3, the model from the second field and the version from the third.
 * versionOrder, recordFrameSize and typeName are standalone lookups.
 */
#include "pellowif/identification.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace pellowif::identification {

namespace {

// Empty fields are kept, so "" gives one field and "a,,b" gives three; parse depends on this
// count.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The first run of characters of `set` in the text.
std::string_view firstRun(std::string_view text, bool withPoints, std::size_t* end = nullptr) {
  // The run begins at the first digit and continues over digits and, with withPoints, points:
  // "V1.20a" gives "1.20", and *end gets the index after it.
  auto inRun = [withPoints](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (withPoints && c == '.'); };
  std::size_t from = 0;
  while (from < text.size() && !std::isdigit(static_cast<unsigned char>(text[from]))) ++from;
  std::size_t to = from;
  while (to < text.size() && inRun(text[to])) ++to;
  if (end != nullptr) *end = to;
  return text.substr(from, to - from);
}

double numberOf(std::string_view text) {
  const std::string s(firstRun(text, true));
  // strtod stops where the number ends, so "1.2.3" gives 1.2; text with no digit gives 0.
  return s.empty() ? 0 : std::strtod(s.c_str(), nullptr);
}

Identity parseOneField(std::string_view text) {
  Identity id;
  id.order = 1;
  // Three digits after the maker word give the model, a following 'C' gives reader type 1, and up
  // to four more characters give the version: "PELLOW384C1.50" yields 384, 1 and 1.5.
  if (startsWith(text, kMakerWord)) {
    const std::string_view rest = text.substr(kMakerWord.size());
    if (rest.size() < 3) return id;
    const std::string model(rest.substr(0, 3));
    for (char c : model) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return id;
    }
    id.model = std::atoi(model.c_str());
    id.readerType = rest.size() > 3 && rest[3] == 'C' ? 1 : 0;
    id.version = rest.size() > 4 ? numberOf(rest.substr(4, 4)) : 0;
    id.ok = true;
    return id;
  }
  const std::string brand = std::string(kBrandWord) + "-V";
  if (text.find(brand) != std::string_view::npos) {
    id.model = 427;
    id.version = 1.0;
    id.readerType = 1;
    id.ok = true;
  }
  return id;
}

}  // namespace

int versionOrder(int model) {
  switch (model) {
    case 384: case 274: case 427: case 268: case 264: case 372: case 756:
      return 1;
    case 435: case 437: case 547: case 563: case 564: case 567: case 472:
      return 3;
    default:
      return 2;
  }
}

Identity parse(std::string_view text) {
  const auto fields = splitFields(text);
  // Two fields, or more than four, are refused with order 0.
  if (fields.size() == 1) return parseOneField(text);
  Identity id;
  if (fields.size() != 3 && fields.size() != 4) return id;
  id.order = fields.size() == 3 ? 2 : 3;
  const std::string_view modelField = trim(fields[1]);
  std::size_t end = 0;
  const std::string digits(firstRun(modelField, false, &end));
  // More than nine digits could overflow int in atoi.
  if (digits.empty() || digits.size() > 9) return id;
  id.model = std::atoi(digits.c_str());
  id.readerType = 2;
  // Reader type defaults to 2. The character after the digits makes it 1 for 'C' or 0 for 'D', and
  // anything after that letter makes it 3: "547C" gives 1, "547CX" gives 3.
  if (end < modelField.size()) {
    const char suffix = modelField[end];
    if (suffix == 'C') id.readerType = 1;
    if (suffix == 'D') id.readerType = 0;
    if ((suffix == 'C' || suffix == 'D') && end + 1 < modelField.size()) id.readerType = 3;
  }
  id.version = numberOf(trim(fields[2]));
  id.ok = true;
  return id;
}

int recordFrameSize(int model, double version, int readerType, bool identifiedFromClock) {
  // The version comes from parsed text, so it is compared to 2.0 within a tolerance rather than
  // exactly.
  if (model == 435 && std::fabs(version - 2.0) < 1e-9 && readerType == 1) return 64;
  if (identifiedFromClock && model == 547 && readerType == 3) return 64;
  return 32;
}

std::string typeName(std::string_view text) {
  const auto fields = splitFields(text);
  if (fields.size() < 3) return {};
  const std::string_view third = trim(fields[2]);
  // A case-insensitive "Ver" names the type by the second field; otherwise the word that opens the
  // third field decides.
  if (third.size() >= 3 && ::strncasecmp(third.data(), "Ver", 3) == 0) return std::string(trim(fields[1]));
  if (startsWith(third, kMakerWord)) return "PW-" + std::string(third.substr(kMakerWord.size(), 4));
  if (startsWith(third, kBrandWord)) {
    const std::string name(third.substr(kBrandWord.size(), 6));
    return name.substr(0, 4) == "4.20" ? "PW-427" : name;
  }
  return {};
}

}  // namespace pellowif::identification
